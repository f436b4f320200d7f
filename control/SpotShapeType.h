#pragma once
// The one-byte enumerations of the hot-spot model, registered with Qt so form data writes them
// as identifiers (stPolygon, smMultiSelect).
#include <QObject>
#include <QPointF>
#include <cstdint>
#include <vector>

namespace Vistrel {
Q_NAMESPACE

/** The kind of a hot spot's outline. */
enum TSpotShapeType : uint8_t { stRectangle = 0, stEllipse = 1, stPolygon = 2 };
Q_ENUM_NS(TSpotShapeType)

/** How selecting one hot spot affects the other hot spots of the same control. */
enum TSelectionMode : uint8_t { smSingleSelect = 0, smMultiSelectCtrl = 1, smMultiSelect = 2 };
Q_ENUM_NS(TSelectionMode)
}  // namespace Vistrel

using Vistrel::TSelectionMode;
using Vistrel::TSpotShapeType;
using enum Vistrel::TSelectionMode;
using enum Vistrel::TSpotShapeType;

/** An outline's vertices in control pixels, each an (x, y) pair of 64-bit floats. */
using TPoints = std::vector<QPointF>;

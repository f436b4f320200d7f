/*
 * Converts property values to the property's type and copies pictures into FPictures, so that a
 * value stays usable when the original picture changes or goes.
 */
#include "PropertyValues.h"

#include <vistrel/graphics/Picture.h>

#include <stdexcept>
#include <string>

TPropertyValues::TPropertyValues() = default;

// Defined here because unique_ptr can delete a TPicture only where the class is complete.
TPropertyValues::~TPropertyValues() = default;

bool IsPictureProperty(const QMetaProperty& Property)
{
    return Property.metaType() == QMetaType::fromType<TPicture*>();
}

QVariant TPropertyValues::Keep(const QVariant& Value)
{
    if (Value.metaType() != QMetaType::fromType<TPicture*>()) return Value;
    auto copy = std::make_unique<TPicture>();
    copy->Assign(Value.value<TPicture*>());
    FPictures.push_back(std::move(copy));
    // The pointer survives growth of the vector, which moves only the unique_ptrs, but not the end
    // of this object.
    return QVariant::fromValue(FPictures.back().get());
}

QVariant TPropertyValues::Converted(const QMetaProperty& Property, const QVariant& Value)
{
    QVariant converted = Value;
    // An invalid value has no type to convert from, so a typed null pointer takes its place.
    if (IsPictureProperty(Property) && !Value.isValid()) converted = QVariant::fromValue<TPicture*>(nullptr);
    if (!converted.convert(Property.metaType()))
        throw std::invalid_argument(std::string("Invalid property value for ") + Property.name());
    return Keep(converted);
}

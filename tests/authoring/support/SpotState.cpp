/*
 * Turns each hot spot into its outline plus a list of name=value texts read through Qt's property
 * system, in spot and property order, so that two snapshots can be compared with ==.
 */
#include "SpotState.h"

#include <vistrel/graphics/Picture.h>

#include <QMetaProperty>

std::vector<TSpotState> StateOf(THotSpots& Spots)
{
    std::vector<TSpotState> state;
    for (int i = 0; i < Spots.Count(); ++i) {
        THotSpot* spot = Spots.Items(i);
        TSpotState s{THotSpotOutline::Of(*spot), {}};
        const QMetaObject* meta = spot->MetaObject();
        for (int p = 0; p < meta->propertyCount(); ++p) {
            const QMetaProperty property = meta->property(p);
            if (!property.isWritable()) continue;
            const QVariant value = property.readOnGadget(spot->MetaInstance());
            QString text;
            if (value.metaType() == QMetaType::fromType<TPicture*>()) {
                // The property holds only a pointer, so the saved bytes are compared instead, as
                // base64 to fit in a text.
                const TGraphic* graphic = value.value<TPicture*>()->Graphic();
                text = graphic ? QString::fromLatin1(graphic->SaveToData().toBase64()) : "none";
            } else if (value.metaType() == QMetaType::fromType<TColor>()) {
                text = QString::number(value.value<TColor>());
            } else {
                text = value.toString();
            }
            s.Properties << QString::fromLatin1(property.name()) + "=" + text;
        }
        state.push_back(s);
    }
    return state;
}

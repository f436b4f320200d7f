#pragma once
// TPropertyValues: the values a property command writes and gives back, kept whole.
#include <QMetaProperty>
#include <QVariant>
#include <memory>
#include <vector>

class TPicture;

/** Keeps the values of a property edit. A picture value is a pointer to a picture its owner
    may change or free, so a copy is kept here and the value points to the copy. */
class TPropertyValues {
public:
    TPropertyValues();
    ~TPropertyValues();
    TPropertyValues(const TPropertyValues&) = delete;
    TPropertyValues& operator=(const TPropertyValues&) = delete;

    /** Value as it can be written later: a picture copied, anything else as it is. */
    QVariant Keep(const QVariant& Value);
    /** Value converted to Property's type (an invalid value is an empty picture for a picture
        property); std::invalid_argument when it cannot be. */
    QVariant Converted(const QMetaProperty& Property, const QVariant& Value);

private:
    std::vector<std::unique_ptr<TPicture>> FPictures;
};

/** Whether Property holds a picture (TPicture*). */
bool IsPictureProperty(const QMetaProperty& Property);

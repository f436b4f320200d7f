#pragma once
// The table that names the regions of a colour-coded map: a UTF-8 CSV file.
#include <vistrel/core/Exceptions.h>

#include <QByteArray>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <optional>
#include <vector>

/** A colour table that cannot be read; the message names the file, the line and the fault. */
class EColourTable : public Exception { public: using Exception::Exception; };

/** One row: a region by its colour, or (X and Y given) the region of like colour around a
    picture pixel; rows of one name are parts of one region. */
struct TColourTableRow {
    QString Name;
    QString Hint;  // empty when the table gives none
    std::optional<int> Id;
    std::optional<QRgb> Colour;
    std::optional<QPoint> At;
    int Line = 0;  // the row's first line in the file
};

/** Reads a CSV (RFC 4180 quoting, CRLF or LF line ends) whose header row names `name` and either
    `colour` (#rrggbb) or `x` and `y`, with `hint` and `id` optional, in any order and case.
    Blank lines are skipped. EColourTable naming FileName and the line for a missing column, an
    empty name, a bad colour or number, an unclosed quote or text that is not UTF-8. */
std::vector<TColourTableRow> ReadColourTable(const QByteArray& Data, const QString& FileName);

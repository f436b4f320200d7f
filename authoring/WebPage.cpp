/*
 * Builds the interactive page as one string with its images, styles, script and data inlined.
 * WriteWebPage first makes the hit map, whose size sets the page's dimensions and whose answers
 * become a picture, then writes the markup, the outlines and the JSON from PageData. That JSON
 * refers to paths by index, and TPathTable keeps each distinct path once. Hot spots follow the
 * control's list order in both the overlay and the JSON, so a change of order in one needs the
 * same change in the other.
 */
#include "WebPage.h"

#include "ControlPicture.h"
#include "HitMap.h"
#include "StateLooks.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/control/VistrelLite.h>
#include <vistrel/graphics/ImageBytes.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// The included text becomes the initializer, so it must consist of string literals.
const char* const PageScript =
#include "web/VistrelMap.js.inc"
    ;
const char* const PageStyle =
#include "web/VistrelMap.css.inc"
    ;

QString DataUri(const QImage& Image)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(EncodeImage(Image, "PNG").toBase64());
}

// The answers as a picture a page reads back: hot spot i + 1 as the colour's 24 bits.
QImage AnswersPicture(const THitMap& Hits)
{
    // RGB32 stores each pixel in 32 bits, which is what lets a scan line be written through a QRgb
    // pointer.
    QImage picture(Hits.Size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Adding 1 turns an answer of -1 into 0, plain black. Index 299 is stored as 300, that is
        // red 0, green 1, blue 44; PNG is lossless, so the numbers come back exact.
        for (int x = 0; x < picture.width(); ++x) row[x] = 0xff000000u | static_cast<uint32_t>(Hits.At(x, y) + 1);
    }
    return picture;
}

// Path data shared between looks that cover the same pixels.
class TPathTable {
public:
    int Add(const QString& Path)
    {
        const auto found = FIndex.constFind(Path);
        if (found != FIndex.constEnd()) return *found;
        FPaths.append(Path);
        // The path has just been appended, so its index is the new size less one: the first path
        // gets 0, the second 1, and a repeat of the first gets 0 again from the lookup.
        return *FIndex.insert(Path, int(FPaths.size()) - 1);
    }
    QJsonArray Paths() const { return FPaths; }

private:
    QHash<QString, int> FIndex;
    QJsonArray FPaths;
};

// Makes one entry per look kind, in the order of Looks. A kind with no look for this hot spot
// gives null instead of being skipped, so an entry's position still tells its kind.
QJsonArray LookEntries(const std::vector<TStateLooks>& Looks, std::size_t Spot, TPathTable& Paths)
{
    QJsonArray entries;
    for (const TStateLooks& kind : Looks) {
        // The index is not checked: each kind's Looks needs an element for Spot, even if it is an
        // empty optional.
        const std::optional<TPlacedLook>& look = kind.Looks[Spot];
        entries.append(look ? QJsonValue(QJsonArray{look->Sheet, Paths.Add(PixelRingsPath(look->Rings))})
                            : QJsonValue());
    }
    return entries;
}

// Empty texts and flags that are off are left out, so a missing key means empty or false.
QJsonObject SpotEntry(const THotSpot& Spot, QJsonArray Looks)
{
    QJsonObject entry{{QStringLiteral("id"), Spot.ID()}, {QStringLiteral("l"), Looks}};
    if (!Spot.Name().isEmpty()) entry.insert(QStringLiteral("n"), Spot.Name());
    if (!Spot.Hint().isEmpty()) entry.insert(QStringLiteral("t"), Spot.Hint());
    if (Spot.Selected()) entry.insert(QStringLiteral("s"), 1);
    if (Spot.Blink()) entry.insert(QStringLiteral("b"), 1);
    if (Spot.Down()) entry.insert(QStringLiteral("d"), 1);
    if (Spot.ShowClick()) entry.insert(QStringLiteral("c"), 1);
    return entry;
}

QJsonDocument PageData(TVistrel& Control, const THitMap& Hits)
{
    std::vector<TStateLooks> looks;
    QJsonArray sheets;
    for (int kind = 0; kind < THotSpot::LookKinds; ++kind) {
        looks.push_back(GatherStateLooks(Control, static_cast<THotSpot::TLookKind>(kind)));
        // Sheets are grouped by kind in the same order as the entries LookEntries makes, so one
        // position means the same look kind in both.
        QJsonArray kindSheets;
        for (const QImage& sheet : looks.back().Sheets) kindSheets.append(DataUri(sheet));
        sheets.append(kindSheets);
    }
    // One table serves all hot spots, so equal paths are shared across the whole map. Its paths
    // are read only after the loop below has filled it.
    TPathTable paths;
    QJsonArray spots;
    for (int i = 0; i < Control.HotSpots()->Count(); ++i)
        spots.append(SpotEntry(*Control.HotSpots()->Items(i), LookEntries(looks, std::size_t(i), paths)));
    return QJsonDocument(QJsonObject{
        {QStringLiteral("width"), Hits.Size().width()},
        {QStringLiteral("height"), Hits.Size().height()},
        {QStringLiteral("mode"), int(Control.SelectionMode())},
        {QStringLiteral("lite"), dynamic_cast<const TVistrelLite*>(&Control) != nullptr},
        {QStringLiteral("blinkInterval"), Control.BlinkInterval()},
        {QStringLiteral("answers"), DataUri(AnswersPicture(Hits))},
        {QStringLiteral("sheets"), sheets},
        {QStringLiteral("paths"), paths.Paths()},
        {QStringLiteral("spots"), spots},
    });
}

// The leading space lets calls follow a tag name or each other directly. Escaping covers double
// quotes, so a title that holds one does not end the attribute.
QString Attr(const char* Name, const QString& Value)
{
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(Name), Value.toHtmlEscaped());
}

// JSON inside <script> must not close the element early.
QString ScriptSafe(const QByteArray& Json)
{
    // A backslash before the slash is a valid JSON escape, so the parsed text stays the same.
    return QString::fromUtf8(Json).replace(QLatin1String("</"), QLatin1String("<\\/"));
}

}  // namespace

// Consecutive points of a ring must share x or y, as each step is written as a horizontal or
// vertical line. The ring (0,0), (4,0), (4,3), (0,3) gives M0 0H4V3H0Z, where Z draws the last
// side.
QString PixelRingsPath(const std::vector<std::vector<QPoint>>& Rings)
{
    QString d;
    for (const std::vector<QPoint>& ring : Rings) {
        // An empty ring has no front point to start from.
        if (ring.empty()) continue;
        d += QStringLiteral("M%1 %2").arg(ring.front().x()).arg(ring.front().y());
        for (std::size_t i = 1; i < ring.size(); ++i) {
            const QPoint& p = ring[i];
            d += p.y() == ring[i - 1].y() ? QStringLiteral("H%1").arg(p.x()) : QStringLiteral("V%1").arg(p.y());
        }
        d += QLatin1Char('Z');
    }
    return d;
}

QByteArray WriteWebPage(TVistrel& Control, const QString& Title)
{
    // Made before any markup, so a control too large to map throws before the page is begun.
    const THitMap hits(Control);
    const int w = hits.Size().width(), h = hits.Size().height();
    // An id must not be empty, so a control without a name gets a fixed one.
    const QString name = Control.Name().isEmpty() ? QStringLiteral("map") : Control.Name();
    QString html;
    QTextStream out(&html);
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        << Title.toHtmlEscaped() << "</title>\n<style>\n" << PageStyle << "</style>\n</head>\n<body>\n"
        << "<div class=\"vistrel-map\"" << Attr("id", name)
        << Attr("style", QStringLiteral("width: %1px").arg(w)) << ">\n"
        << "<img class=\"vistrel-picture\"" << Attr("src", DataUri(ControlPicture(Control)))
        << Attr("width", QString::number(w)) << Attr("height", QString::number(h)) << Attr("alt", Title) << ">\n"
        << "<svg class=\"vistrel-overlay\" xmlns=\"http://www.w3.org/2000/svg\""
        << Attr("viewBox", QStringLiteral("0 0 %1 %2").arg(w).arg(h)) << " role=\"group\" tabindex=\"-1\"" << Attr("aria-label", Title)
        << ">\n<g class=\"vistrel-looks\"></g>\n";
    // Same order as the spots array in PageData, so the nth path here and the nth entry there
    // describe the same hot spot.
    for (int i = 0; i < Control.HotSpots()->Count(); ++i) {
        const THotSpot& spot = *Control.HotSpots()->Items(i);
        // The accessible name falls back to the hint, as the control's own does.
        const QString label = spot.Name().isEmpty() ? spot.Hint() : spot.Name();
        out << "<path" << Attr("d", PixelRingsPath(TracePixelRings(SpotHits(Control, i)))) << " tabindex=\"0\" role=\"button\""
            << Attr("aria-label", label) << "></path>\n";
    }
    // SVG paints later elements on top, so the focus marks lie above the hot spots and the looks
    // group written earlier lies below them. The script comes last, when the elements and the data
    // block before it are already parsed.
    out << "<g class=\"vistrel-focus\"><path class=\"vistrel-focus-wide\"></path><path class=\"vistrel-focus-dash\"></path></g>\n"
        << "</svg>\n<div class=\"vistrel-tip\" role=\"tooltip\" hidden></div>\n</div>\n"
        << "<script type=\"application/json\" class=\"vistrel-data\">" << ScriptSafe(PageData(Control, hits).toJson(QJsonDocument::Compact))
        << "</script>\n<script>\n" << PageScript << "</script>\n</body>\n</html>\n";
    out.flush();
    return html.toUtf8();
}

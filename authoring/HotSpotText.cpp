/*
 * Turns hot spots into form text and back by way of a temporary window with one control, so that
 * the form writer and reader do the actual conversion. Writing fills that control with copies and
 * cuts the HotSpots property out of the written form. Reading goes the other way: it finds the
 * property in the given text, sets it into a small form, reads that form and copies the hot spots
 * out.
 */
#include "HotSpotText.h"

#include "EditCommands.h"
#include "FormObjectText.h"
#include "MapHost.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/forms/Reader.h>
#include <vistrel/forms/Writer.h>
#include <vistrel/stream/FormText.h>

#include <stdexcept>

namespace {
const QString HotSpotsProperty = QStringLiteral("HotSpots = <");

int IndentOf(const QString& Line)
{
    int indent = 0;
    while (indent < Line.size() && Line[indent] == QLatin1Char(' ')) ++indent;
    return indent;
}

QStringList LinesOf(const QByteArray& Text)
{
    QStringList lines = QString::fromUtf8(Text).split(QLatin1Char('\n'));
    // Text that ends in a newline would otherwise leave an empty last line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The HotSpots property of the first control in Lines (canonical form text), at indent 0;
// empty when there is none.
QStringList HotSpotsLines(const QStringList& Lines, int From = 0)
{
    for (int i = From; i < Lines.size(); ++i) {
        if (Lines[i].trimmed() != HotSpotsProperty && Lines[i].trimmed() != QLatin1String("HotSpots = <>")) continue;
        // A property at indent 4 runs on through the lines indented by 5 or more and stops before
        // the next line at 4 or less. "HotSpots = <>" gives its one line, so an empty collection
        // still counts as found.
        const int indent = IndentOf(Lines[i]);
        int last = i;
        while (last + 1 < Lines.size() && IndentOf(Lines[last + 1]) > indent) ++last;
        return ShiftIndent(Lines.mid(i, last - i + 1), -indent);
    }
    return {};
}

// A stand-in window holding one control named Clip whose hot spots are Property's.
QByteArray HostForm(const QStringList& Property)
{
    QStringList form{QStringLiteral("object MapHost: TMapHost"), QStringLiteral("  object Clip: TVistrel")};
    form << ShiftIndent(Property, 4) << QStringLiteral("  end") << QStringLiteral("end");
    return form.join(QLatin1Char('\n')).toUtf8() + '\n';
}

QStringList PropertyOfText(const QString& Text)
{
    const QString trimmed = Text.trimmed();
    if (trimmed.startsWith(QLatin1String("HotSpots"))) return trimmed.split(QLatin1Char('\n'));
    if (!trimmed.startsWith(QLatin1String("object ")) && !trimmed.startsWith(QLatin1String("inherited ")))
        throw std::invalid_argument("it is neither a HotSpots property nor a form");
    // The round trip through binary checks the syntax and brings the text to the regular layout
    // that FormObjectSpans and HotSpotsLines match by indent.
    const QStringList lines = LinesOf(TFormText::BinaryToText(TFormText::TextToBinary(trimmed.toUtf8())));
    for (const TFormObjectSpan& span : FormObjectSpans(lines)) {
        if (span.ClassName.compare(QLatin1String("TVistrel"), Qt::CaseInsensitive) != 0 &&
            span.ClassName.compare(QLatin1String("TVistrelLite"), Qt::CaseInsensitive) != 0)
            continue;
        const QStringList property = HotSpotsLines(lines.mid(span.First, span.Last - span.First + 1));
        if (!property.isEmpty()) return property;
    }
    throw std::invalid_argument("the form holds no control with hot spots");
}
}  // namespace

QString HotSpotsText(const THotSpots& Spots, const std::vector<int>& Indexes)
{
    TMapHost host;
    auto* control = new TVistrel(&host);
    control->SetName(QStringLiteral("Clip"));
    THotSpots& copies = *control->HotSpots();
    copies.BeginUpdate();
    for (int index : Indexes) {
        THotSpot* copy = copies.Add();
        RestoreHotSpot(*copy, *Spots.Items(index));
        copy->SetSelected(false);
    }
    copies.EndUpdate();
    TWriter writer;
    writer.WriteRootComponent(&host);
    const QStringList property = HotSpotsLines(LinesOf(TFormText::BinaryToText(writer.Data())));
    return property.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::vector<std::unique_ptr<THotSpot>> ReadHotSpotsText(const QString& Text)
{
    RegisterVistrelClasses();
    TMapHost host;
    // std::invalid_argument passes unchanged, and other standard exceptions from parsing or
    // reading are turned into it with their message, so callers handle a single type.
    try {
        TReader(TFormText::TextToBinary(HostForm(PropertyOfText(Text)))).ReadRootComponent(&host);
    } catch (const std::invalid_argument&) {
        throw;
    } catch (const std::exception& e) {
        throw std::invalid_argument(e.what());
    }
    const auto* control = dynamic_cast<TVistrel*>(host.FindComponent(QStringLiteral("Clip")));
    if (!control) throw std::invalid_argument("the hot spots could not be read");
    // The host is local to this call, so the result holds free-standing copies, not pointers into
    // its control's list.
    std::vector<std::unique_ptr<THotSpot>> spots;
    for (int i = 0; i < control->HotSpots()->Count(); ++i) {
        spots.push_back(CopyHotSpot(*control->HotSpots()->Items(i)));
        spots.back()->SetSelected(false);
    }
    return spots;
}

// boardgen: draws the motherboard demo's photograph and highlight pictures and writes the demo
// window's form data in the text notation.
#include "BoardParts.h"
#include "BoardPhoto.h"
#include "DemoFormText.h"
#include <vistrel/core/Exceptions.h>
#include <vistrel/core/HeadlessSession.h>
#include <vistrel/graphics/JPEGImage.h>
#include "JpegEncoder.h"
#include "PartHighlight.h"
#include "PreviewSheets.h"
#include <vistrel/core/WholeFile.h>

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

namespace {

// The stored photograph's size in the window this data replaces; the encoder aims for it.
constexpr qsizetype PhotoTargetBytes = 51876;

const char* const Usage =
    "Usage: boardgen [--preview DIR] OUTPUT\n"
    "Draws the motherboard photograph and its ten highlight pictures and writes the demo\n"
    "window's form text to OUTPUT (normally demo/uTobrin.txt).\n"
    "\n"
    "  --preview DIR  also write PNG previews to DIR: the photograph, a sheet of the\n"
    "                 highlights, the outlines over the photograph and every part hovered\n"
    "  -h, --help     show this help\n";

// After ParseArguments, Output is not empty; an empty PreviewDir means that no previews are
// wanted.
struct TOptions {
    QString Output;
    QString PreviewDir;
};

// Status 2 stands for a mistake on the command line and adds the usage; other failures pass 1. The
// exit does not unwind the stack, so destructors of the callers' local objects do not run.
[[noreturn]] void Fail(const QString& Message, int Status)
{
    std::fprintf(stderr, "boardgen: %s\n", qPrintable(Message));
    if (Status == 2) std::fputs(Usage, stderr);
    std::exit(Status);
}

// Returns only when there is exactly one output name; help ends the program with status 0 and
// mistakes end it through Fail. Options and the output may come in either order.
TOptions ParseArguments(const QStringList& Arguments)
{
    TOptions o;
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString& a = Arguments[i];
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(Usage, stdout);
            std::exit(0);
        } else if (a == QLatin1String("--preview")) {
            // Steps onto the folder's name so that the loop does not take it for the output file.
            // When --preview is the last word, the step reaches the end of the list and the
            // program stops.
            if (++i >= Arguments.size()) Fail(QStringLiteral("--preview needs a folder"), 2);
            o.PreviewDir = Arguments[i];
        } else if (a.startsWith(QLatin1Char('-'))) {
            Fail(QStringLiteral("unknown option %1").arg(a), 2);
        } else if (!o.Output.isEmpty()) {
            Fail(QStringLiteral("more than one output file"), 2);
        } else {
            o.Output = a;
        }
    }
    if (o.Output.isEmpty()) Fail(QStringLiteral("no output file"), 2);
    return o;
}

// Returns only if the file was written, so callers need no check of their own.
void WriteFile(const QString& Name, const QByteArray& Data)
{
    const QString error = WriteWholeFile(Name, Data);
    if (!error.isEmpty()) Fail(QStringLiteral("%1: %2").arg(Name, error), 1);
}

// Runs the whole job in order: draw, encode, decode again, cut the highlights, write the form
// text, then the previews if asked for. The highlights depend on the decoded picture, so they
// cannot be made before the encoding is settled.
void Generate(const TOptions& Options)
{
    const std::vector<TBoardPart> parts = BoardParts();
    const QImage rendered = TBoardPhoto::Render(parts);
    int quality = 0;
    const QByteArray jpeg = TJpegEncoder::EncodeNearSize(rendered, PhotoTargetBytes, &quality);
    if (jpeg.isEmpty()) Fail(QStringLiteral("libjpeg could not encode the photograph"), 1);
    // Highlights are cut from the photograph as the control decodes it, so they line up.
    TJPEGImage decoded;
    decoded.LoadFromData(jpeg);
    // The previews paint on a copy of this picture, and QPainter cannot paint on every image
    // format (indexed ones, for example); it can on RGB32.
    const QImage photo = decoded.Image().convertToFormat(QImage::Format_RGB32);
    std::vector<QImage> highlights;
    // Keeps highlights[i] belonging to parts[i], which the form text and the preview sheets rely
    // on.
    for (const TBoardPart& part : parts) highlights.push_back(TPartHighlight::Render(photo, part));

    // The form text goes out before the previews, so a preview folder that cannot be made ends
    // with status 1 but leaves the new output in place.
    WriteFile(Options.Output, TDemoFormText::Build(jpeg, parts, highlights));
    std::fprintf(stderr, "boardgen: photograph %lld bytes at quality %d; wrote %s\n",
                 static_cast<long long>(jpeg.size()), quality, qPrintable(Options.Output));
    if (!Options.PreviewDir.isEmpty()) {
        // Makes missing parent folders too, and succeeds when the folder is already there.
        if (!QDir().mkpath(Options.PreviewDir)) Fail(QStringLiteral("cannot make %1").arg(Options.PreviewDir), 1);
        TPreviewSheets::Write(QDir(Options.PreviewDir), photo, parts, highlights);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Drawing text needs a GUI application, but never a screen.
    const THeadlessSession session;
    // Takes Qt's own options out of the arguments, so ParseArguments works on what is left.
    QGuiApplication app(argc, argv);
    const TOptions options = ParseArguments(app.arguments());
    try {
        Generate(options);
    } catch (const Exception& e) {
        Fail(e.Message(), 1);
    }
    return 0;
}

// Writing the web pages to files: what is written where, and the failures that write nothing.
#include <vistrel/authoring/HitMap.h>
#include <vistrel/authoring/WebExport.h>
#include <vistrel/control/Vistrel.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a page that was never written fails the text
// checks below.
QByteArray Read(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TMap {
    TVistrel Control{nullptr};
    // The picture stays 80 x 60 whatever Size is, so a huge control needs no huge picture.
    explicit TMap(QSize Size)
    {
        QImage picture(80, 60, QImage::Format_RGB32);
        picture.fill(QColor(10, 120, 200));
        Control.SetImage(picture);
        Control.SetBounds(0, 0, Size.width(), Size.height());
        THotSpot* spot = Control.HotSpots()->Add();
        spot->SetBounds(5, 5, 30, 20);
        // The é is two bytes in UTF-8, C3 A9, which lets the page test tell the percent-encoded
        // link from the plain alt text.
        spot->SetName(QStringLiteral("Café"));
    }
};

}  // namespace

TEST(WebExportFiles, TheImageMapPageNamesItsPictureBesideIt)
{
    QTemporaryDir dir;
    TMap map(QSize(80, 60));
    const QString page = dir.filePath(QStringLiteral("pages/map.html"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pages/img")));
    ExportHtmlPage(map.Control, page, dir.filePath(QStringLiteral("pages/img/map.png")), QStringLiteral("Map"));
    const QByteArray html = Read(page);
    // The link is relative to the page's own folder: pages/img/map.png seen from pages/map.html is
    // img/map.png.
    EXPECT_TRUE(html.contains("<img src=\"img/map.png\"")) << html.toStdString();
    EXPECT_TRUE(html.contains("href=\"#Caf%C3%A9\" alt=\"Café\"")) << html.toStdString();
    // A missing or unreadable file loads as a null image of size 0 x 0, so this also proves that
    // the picture was written.
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("pages/img/map.png"))).size(), QSize(80, 60));
    EXPECT_EQ(PictureBeside(page), dir.filePath(QStringLiteral("pages/map.png")));
}

TEST(WebExportFiles, FailuresNameTheFileAndWriteNothing)
{
    QTemporaryDir dir;
    TMap plain(QSize(80, 60));
    TMap huge(QSize(6000, 6000));  // within the control's limit, beyond what a page maps
    TVistrel empty(nullptr);
    struct TCase {
        const char* Name;
        std::function<void()> Export;
        // Matched as a part of the error text, not the whole of it.
        const char* Message;
        QString File;
    };
    const QString page = dir.filePath(QStringLiteral("page.html"));
    const QString picture = dir.filePath(QStringLiteral("page.png"));
    const TCase cases[] = {
        {"a folder that is not there", [&] { ExportWebPage(plain.Control, dir.filePath("none/page.html"), "t"); }, "none/page.html",
         dir.filePath("none/page.html")},
        {"a picture type Qt cannot write", [&] { ExportHtmlPage(plain.Control, page, dir.filePath("page.xyz"), "t"); },
         "cannot write a picture of type 'xyz'", page},
        {"no picture", [&] { ExportHtmlPage(empty, page, picture, "t"); }, "shows no picture", picture},
        {"a control too large for the web page", [&] { ExportWebPage(huge.Control, page, "t"); }, "too large to map", page},
        {"a control too large for the image map", [&] { ExportHtmlPage(huge.Control, page, picture, "t"); }, "too large to map", picture},
        {"a control too large for its picture", [&] { (void)PictureData(huge.Control, picture); }, "too large to write its picture", picture},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Export();
            // Reached only when the export returned normally; the failure is recorded without
            // leaving the loop, so the file checks still run.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.Message))) << e.what();
        }
        EXPECT_FALSE(QFile::exists(c.File));
        // Checked in every case, because File may name the picture while the page is what was
        // wrongly left behind. All cases share one folder, so a leftover page would fail the later
        // cases too.
        EXPECT_FALSE(QFile::exists(page));
    }
}

// The recovery copy's life: written whole with the map's path, never offered while its editor
// runs, gone when discarded, offered once its editor has ended without discarding it.
#include <vistrel/authoring/RecoveryCopy.h>
#include <vistrel/core/WholeFile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives TRecoveryCopy against real files in a temporary folder made anew for each test. Copies
// are written by live objects, and the static Leftovers then tells which of them it would offer.
// An editor that has ended is played by an object leaving its scope without Discard, so object
// lifetime is what these tests turn on.
QByteArray Read(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class RecoveryCopyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    // The fixture does not create this subfolder, so the first Write has to make it.
    QString Folder() const { return Dir.filePath("recovery"); }
    QTemporaryDir Dir;
};

TEST_F(RecoveryCopyTest, ARunningEditorsCopyIsNotOfferedAndGoesWhenDiscarded)
{
    TRecoveryCopy copy(Folder());
    EXPECT_FALSE(copy.Exists());
    ASSERT_EQ(copy.Write("first", "/maps/europe.txt"), QString());
    ASSERT_EQ(copy.Write("second", "/maps/europe.txt"), QString());
    EXPECT_TRUE(copy.Exists());
    EXPECT_TRUE(TRecoveryCopy::Leftovers(Folder()).empty());  // its editor still runs

    copy.Discard();
    EXPECT_FALSE(copy.Exists());
    EXPECT_TRUE(TRecoveryCopy::Leftovers(Folder()).empty());
    // Two writes came before, so this also shows that neither left an ordinary file behind.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList());
}

TEST_F(RecoveryCopyTest, ACopyItsEditorLeftIsOfferedWithTheMapsPathUntilRemoved)
{
    {
        TRecoveryCopy other(Folder());
        ASSERT_EQ(other.Write("kept", "/maps/europe.txt"), QString());
        TRecoveryCopy newMap(Folder());
        // A map with no file yet has a null path, which comes back as an empty OriginalPath.
        ASSERT_EQ(newMap.Write("new", QString()), QString());
    }  // both editors end without discarding, as in a crash
    TRecoveryCopy running(Folder());
    ASSERT_EQ(running.Write("mine", "/maps/mine.txt"), QString());

    auto leftovers = TRecoveryCopy::Leftovers(Folder());
    ASSERT_EQ(leftovers.size(), 2u);
    // Sorting by descending path fixes the order for the checks below: the empty path is the
    // smallest string and comes last.
    std::sort(leftovers.begin(), leftovers.end(),
              [](const auto& A, const auto& B) { return A.OriginalPath > B.OriginalPath; });
    EXPECT_EQ(leftovers[0].OriginalPath, "/maps/europe.txt");
    EXPECT_EQ(Read(leftovers[0].CopyPath), "kept");
    EXPECT_EQ(leftovers[1].OriginalPath, "");
    EXPECT_EQ(Read(leftovers[1].CopyPath), "new");

    TRecoveryCopy::Remove(leftovers[0]);
    leftovers = TRecoveryCopy::Leftovers(Folder());
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(leftovers[0].OriginalPath, "");
    EXPECT_TRUE(running.Exists());
}

TEST_F(RecoveryCopyTest, AFolderThatCannotBeMadeIsAnErrorAndNothingIsWritten)
{
    // A plain file already holds the folder's name, so the directory cannot be created.
    ASSERT_EQ(WriteWholeFile(Folder(), "a file where the folder should be"), QString());
    TRecoveryCopy copy(Folder());
    const QString error = copy.Write("map", "/maps/europe.txt");
    EXPECT_TRUE(error.contains(Folder())) << error.toStdString();
    EXPECT_FALSE(copy.Exists());
    EXPECT_TRUE(TRecoveryCopy::Leftovers(Folder()).empty());
}

}  // namespace

// Test entry point: a QApplication on the offscreen platform, then GoogleTest.
#include <vistrel/core/HeadlessSession.h>

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const THeadlessSession session;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

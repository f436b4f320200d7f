// A picture with three hot spots (a sun, a roof and a door) in a Qt layout, answering through
// the control's signals.
#include <vistrel/Vistrel.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The scene, drawn straight into the bitmap the control will copy.
TPicture* DrawScene(TPicture& Picture)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(320, 200);
    {
        auto raster = bitmap.MutableImage();  // write access while the painter draws
        QPainter p(&*raster);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(0, 0, 320, 150, QColor(150, 200, 255));       // sky
        p.fillRect(0, 150, 320, 50, QColor(90, 160, 70));         // grass
        p.setBrush(QColor(255, 210, 0));
        p.drawEllipse(QRect(230, 20, 60, 60));                    // sun
        p.setBrush(QColor(200, 60, 40));
        p.drawPolygon(QPolygon({QPoint(60, 90), QPoint(120, 40), QPoint(180, 90)}));  // roof
        p.fillRect(70, 90, 100, 70, QColor(230, 220, 190));       // wall
        p.fillRect(105, 115, 30, 45, QColor(110, 70, 40));        // door
    }
    bitmap.Modified();
    Picture.Assign(&bitmap);
    return &Picture;
}

THotSpot* AddHotSpot(TVistrel& Control, TSpotShapeType Shape, const QString& Name, const QString& Hint)
{
    THotSpot* spot = Control.HotSpots()->Add();
    spot->SetShapeType(Shape);
    spot->SetName(Name);
    spot->SetHint(Hint);
    spot->SetClipped(true);  // looks cut to the outline
    spot->SetHoverColor(clYellow);
    spot->SetSelectedColor(clLime);
    return spot;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Hot spots");
    auto* layout = new QVBoxLayout(&window);
    auto* status = new QLabel("Point at the sun, the roof or the door.");

    auto* scene = new TVistrel(nullptr);
    scene->SetAutoSize(true);  // exactly the picture's size in the layout
    scene->SetShowHint(true);
    scene->setAccessibleName("Scene");
    AddHotSpot(*scene, stEllipse, "Sun", "The sun")->SetBounds(230, 20, 290, 80);
    AddHotSpot(*scene, stPolygon, "Roof", "The roof")->SetPoints(TPoints{{60, 90}, {120, 40}, {180, 90}});
    AddHotSpot(*scene, stRectangle, "Door", "The front door")->SetBounds(105, 115, 135, 160);
    // The picture last: writing it gives every hot spot its looks, cut from the picture.
    TPicture picture;
    scene->SetPicture(DrawScene(picture));

    auto name = [scene](int Index) { return scene->HotSpots()->Items(Index)->Name(); };
    QObject::connect(scene, &TVistrel::hotSpotEntered, status,
                     [=](int Index) { status->setText(scene->HotSpots()->Items(Index)->Hint()); });
    QObject::connect(scene, &TVistrel::hotSpotExited, status, [=] { status->clear(); });
    QObject::connect(scene, &TVistrel::hotSpotClicked, status,
                     [=](int Index) { status->setText("Clicked the " + name(Index).toLower()); });

    layout->addWidget(new QLabel("Click a part of the picture, or use Tab and Space."));
    layout->addWidget(scene);
    layout->addWidget(status);
    window.show();
    return app.exec();
}

#include <QtTest>

#include <QImage>
#include <QImageReader>
#include <QSet>

// Every picture of the centre display, the library browser, the port lists,
// the dialogs and the game is compiled in at the size its widget or item
// expects; a missing or mis-sized picture would shift or stretch the layout.
class TestArtworkScreens : public QObject
{
    Q_OBJECT
private slots:
    void pictureLoadsAtItsSize_data();
    void pictureLoadsAtItsSize();
    void framesLeaveTheButtonFaceClear();
    void smokeIsSoftPuffs();
};

void TestArtworkScreens::pictureLoadsAtItsSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    const auto add = [](const QString& path, int w, int h) {
        QTest::newRow(qPrintable(path)) << (":/Resources/" + path) << QSize(w, h);
    };
    add("CenterScreen/CenterScreenButton_basis.png", 105, 23);
    add("CenterScreen/CenterScreenButton_basis_disable.png", 105, 23);
    add("CenterScreen/CenterScreenButton_active.png", 105, 23);
    add("CenterScreen/Melvarion-Logo.png", 222, 37);
    add("CenterScreen/Melvarion-Logo-CM.png", 258, 65);

    add("LibraryScreen/LibBGScene.png", 517, 91);
    add("LibraryScreen/LibExclamationMark.png", 18, 22);
    add("LibraryScreen/LibListFolderIcon_neutral.png", 8, 7);
    add("LibraryScreen/LibListFolderIcon_active.png", 8, 7);
    add("LibraryScreen/Library_ActiveBar.png", 162, 13);
    add("LibraryScreen/Library_VerticalMoveBar.png", 6, 53);

    const struct {
        const char* name;
        int w;
        int h;
    } buttons[] = {
        {"LibCatPlus", 16, 11},     {"LibCatMinus", 16, 11},    {"LibCatRename", 44, 11},
        {"LibNameCopy", 31, 11},    {"LibNameMove", 31, 11},    {"LibNameDelete", 39, 11},
        {"LibDescrAbb1", 39, 11},   {"LibDescrAbb2", 39, 11},   {"LibAdd", 22, 14},
        {"LibAccessOpen", 22, 15},  {"LibAccessClose", 22, 15},
    };
    for (const auto& b : buttons) {
        add(QString("LibraryScreen/Buttons/%1_neutral.png").arg(b.name), b.w, b.h);
        add(QString("LibraryScreen/Buttons/%1_active.png").arg(b.name), b.w, b.h);
    }
    add("LibraryScreen/Buttons/Scale_label.png", 55, 17);

    add("MidiIoScreen/MIDI_IO_portBG.png", 366, 93);
    add("MidiIoScreen/MIDI_IO_ActiveBar.png", 160, 13);
    add("MidiIoScreen/MIDI_IO_VerticalMoveBar.png", 6, 53);

    add("Games/tictactoe_o.png", 17, 14);
    add("Games/tictactoe_x.png", 17, 14);
    add("message_info.png", 64, 64);
    add("message_warning.png", 64, 64);
    add("message_error.png", 64, 64);
    add("Background/message_background.png", 428, 215);
    add("Background/addWindow_background.png", 622, 355);
}

void TestArtworkScreens::pictureLoadsAtItsSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path + " does not load"));
    QCOMPARE(image.size(), size);
}

// The centre buttons draw their frame as a border image over the lit face of
// the checked state; an opaque frame would hide that state entirely.
void TestArtworkScreens::framesLeaveTheButtonFaceClear()
{
    const QImage frame(":/Resources/CenterScreen/CenterScreenButton_basis.png");
    const QImage face(":/Resources/CenterScreen/CenterScreenButton_active.png");
    QVERIFY(!frame.isNull() && !face.isNull());
    const QPoint centre(52, 11);
    QVERIFY(qAlpha(frame.pixel(centre)) < 64);
    QCOMPARE(qAlpha(face.pixel(centre)), 255);
}

// GIF transparency is on or off, so smoke drawn as a dither of scattered dots
// reads as noise. Each frame must be solid grey puffs of a few grey levels,
// with dithering only along their edges: most smoke pixels lie inside a
// solid patch, and hardly any stands alone.
void TestArtworkScreens::smokeIsSoftPuffs()
{
    QImageReader reader(":/Resources/Background/smoke.gif");
    QVERIFY(reader.canRead());
    QCOMPARE(reader.size(), QSize(111, 140));
    QSet<QRgb> greys;
    int frames = 0;
    while (reader.canRead()) {
        const QImage frame = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!frame.isNull());
        ++frames;
        const auto smoke = [&](int x, int y) {
            return frame.rect().contains(x, y) && qAlpha(frame.pixel(x, y)) == 255;
        };
        int pixels = 0;
        int alone = 0;
        int inside = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (!smoke(x, y))
                    continue;
                ++pixels;
                const QRgb c = frame.pixel(x, y);
                QVERIFY2(qAbs(qRed(c) - qBlue(c)) < 16 && qAbs(qGreen(c) - qBlue(c)) < 16, "smoke is grey");
                greys.insert(c & 0xffffff);
                const int sides = smoke(x - 1, y) + smoke(x + 1, y) + smoke(x, y - 1) + smoke(x, y + 1);
                alone += sides == 0;
                int around = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        around += smoke(x + dx, y + dy);
                inside += around == 9;
            }
        }
        QVERIFY2(pixels > 400, qPrintable(QString("frame %1 is nearly empty").arg(frames)));
        QVERIFY2(alone * 10 < pixels, qPrintable(QString("frame %1: %2 of %3 pixels stand alone")
                                                    .arg(frames).arg(alone).arg(pixels)));
        QVERIFY2(inside * 2 > pixels, qPrintable(QString("frame %1: only %2 of %3 pixels lie inside a puff")
                                                    .arg(frames).arg(inside).arg(pixels)));
    }
    QVERIFY(frames > 1);
    QVERIFY2(greys.size() >= 3 && greys.size() <= 8, qPrintable(QString("%1 grey levels").arg(greys.size())));
}

QTEST_MAIN(TestArtworkScreens)
#include "tst_artwork_screens.moc"

/*
 * Checks the compiled-in artwork of the keyboards, power button and instrument body with Qt Test
 * data-driven slots. Each *_data slot fills a table of named rows, and the test slot of the same
 * name runs once per row, fetching the columns by name. Where alpha matters, a picture is
 * converted to ARGB32 so qAlpha reads a real channel. The checks pin picture sizes, the
 * top-to-bottom fade of the shine strips, the glyph cells cut from the number strips, wholly
 * transparent pictures, the notches of the keyboard sheets and the exact footprint of the
 * power-button overlays.
 */
#include <QImage>
#include <QMovie>
#include <QtTest>

// The compiled-in pictures of the keyboards and the instrument body: present at
// the sizes the window cuts and places them by, with the layouts it relies on.
class TestArtworkKeys : public QObject
{
    Q_OBJECT

private slots:
    void pictureSize_data();
    void pictureSize();
    void smokeIsAnimated();
    void shineFadesByRow_data();
    void shineFadesByRow();
    void digitStrip_data();
    void digitStrip();
    void blankPicture_data();
    void blankPicture();
    void keySheetCells_data();
    void keySheetCells();
    void powerOverlays();
};

// Builds one row per picture, named after its file or role. Families such as the keyboard states,
// power states, number strips, switches and headers are generated in loops, so every member of a
// family is pinned to the same size.
void TestArtworkKeys::pictureSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    // keySheetCells reads pixels up to x 154 and y 80, so those reads stay inside this size.
    const QSize sheet(155, 99);
    for (const char* name : {"keyboardB", "keyboardB_IN", "keyboardB_OUT", "keyboardB_deactive", "keyboardB_LEARN"})
        QTest::newRow(name) << QString(":/Resources/Keyboard/%1.png").arg(name) << sheet;
    for (const char* name : {"Off", "On", "Press", "Hover"})
        QTest::newRow(name) << QString(":/Resources/Power/POWERBUTTON%1.png").arg(name) << QSize(18, 63);
    QTest::newRow("blue shine") << ":/Resources/INPUTblueShine.png" << QSize(900, 44);
    QTest::newRow("yellow shine") << ":/Resources/OUTPUTyellowShine.png" << QSize(900, 44);
    QTest::newRow("input bar") << ":/Resources/INPUTanchorbar.png" << QSize(900, 21);
    QTest::newRow("output bar") << ":/Resources/OUTPUTanchorbar.png" << QSize(900, 21);
    QTest::newRow("square buttons") << ":/Resources/SquareButton.png" << QSize(125, 40);
    QTest::newRow("display") << ":/Resources/Background/GlareDisplaySilkscreen.png" << QSize(871, 113);
    // Numb0 to Numb3 are all 63 by 8. digitStrip cuts its last cell at x 57 with width 6, so that
    // cell ends exactly on column 62, the strip's last column.
    for (int i = 0; i < 4; ++i)
        QTest::newRow(qPrintable(QString("Numb%1").arg(i))) << QString(":/Resources/Numb%1.png").arg(i) << QSize(63, 8);
    QTest::newRow("tonic keys") << ":/Resources/KeyboardTonic.png" << QSize(160, 50);
    QTest::newRow("transparent") << ":/Resources/Background/transparent.png" << QSize(30, 60);
    // Two kinds times three states give six 64 by 64 switch rows, with names such as "Tonic
    // Neutral".
    for (const char* kind : {"Tonic", "Scale"})
        for (const char* state : {"Neutral", "On", "Off"})
            QTest::newRow(qPrintable(QString("%1 %2").arg(kind, state)))
                << QString(":/Resources/Switch/%1Switch%2.png").arg(kind, state) << QSize(64, 64);
    QTest::newRow("open window") << ":/Resources/Switch/OpenWnd.png" << QSize(32, 41);
    QTest::newRow("open window active") << ":/Resources/Switch/OpenWnd_active.png" << QSize(32, 41);
    QTest::newRow("window background") << ":/Resources/Background/BG_off.png" << QSize(952, 480);
    QTest::newRow("background on") << ":/Resources/Background/BG_t_on-CM.png" << QSize(952, 480);
    QTest::newRow("background off") << ":/Resources/Background/BG_t_off.png" << QSize(952, 480);
    QTest::newRow("header strip") << ":/Resources/INPUTheaderBG.png" << QSize(900, 46);
    QTest::newRow("rule in") << ":/Resources/hlineIn.png" << QSize(930, 5);
    QTest::newRow("rule out") << ":/Resources/hlineOut.png" << QSize(930, 5);
    QTest::newRow("input anchor") << ":/Resources/INPUTAnchor2.png" << QSize(23, 69);
    QTest::newRow("output anchor") << ":/Resources/OUTPUTAnchor2.png" << QSize(23, 70);
    QTest::newRow("cursor") << ":/Resources/Cursor/cursorHr.png" << QSize(13, 8);
    QTest::newRow("pick-up arrow") << ":/Resources/Cursor/cursor-arrow-black.png" << QSize(13, 21);
    QTest::newRow("menu background") << ":/Resources/Headers/ContextMenuBG.png" << QSize(168, 260);
    QTest::newRow("menu bar") << ":/Resources/Headers/Context_Menu_ActiveBar.png" << QSize(162, 11);

    // Header pictures by key shape (C#, D#, F#, G#, A#) and look.
    const QSize plain[5] = {{35, 63}, {35, 63}, {45, 89}, {36, 89}, {45, 89}};
    // Each drop-shadow picture is the plain one grown by 6 or 8 pixels across and 8 down. For
    // example, 35 by 63 becomes 41 by 71, and 45 by 89 becomes 53 by 97.
    const QSize lifted[5] = {{41, 71}, {41, 71}, {53, 97}, {42, 97}, {53, 97}};
    // The header number in each path runs from 1 to 5, one above the array index.
    for (int type = 0; type < 5; ++type) {
        // The four looks share the plain size; only the drop-shadow variant below takes the lifted
        // size.
        for (const char* suffix : {"deactive", "active", "Switch", "SwitchContextMenu"})
            QTest::newRow(qPrintable(QString("header %1 %2").arg(type + 1).arg(suffix)))
                << QString(":/Resources/Headers/Header%1sharp_%2.png").arg(type + 1).arg(suffix) << plain[type];
        QTest::newRow(qPrintable(QString("header %1 lifted").arg(type + 1)))
            << QString(":/Resources/Headers/Header%1sharp_ActiveDropShadow.png").arg(type + 1) << lifted[type];
    }
}

// A null image means the path is not in the resources or cannot be decoded. The path is printed so
// that a failing row names its file before the size is compared.
void TestArtworkKeys::pictureSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

// QMovie decodes the GIF frames in order. Jumping to frame 0 and then to the next shows that at
// least two frames decode and that both keep the 111 by 140 canvas.
void TestArtworkKeys::smokeIsAnimated()
{
    QMovie movie(":/Resources/Background/smoke.gif");
    QVERIFY(movie.isValid());
    QVERIFY(movie.frameCount() > 1);
    QVERIFY(movie.jumpToFrame(0));
    QCOMPARE(movie.currentImage().size(), QSize(111, 140));
    QVERIFY(movie.jumpToNextFrame());
    QCOMPARE(movie.currentImage().size(), QSize(111, 140));
}

// top is the expected alpha of the first row as a fraction of 255: 0.62 is about 158, and 0.47 is
// about 120.
void TestArtworkKeys::shineFadesByRow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("top");
    QTest::newRow("blue") << ":/Resources/INPUTblueShine.png" << 0.62;
    QTest::newRow("yellow") << ":/Resources/OUTPUTyellowShine.png" << 0.47;
}

// Walks the strip row by row. Each row must be one flat colour across the sampled columns, and its
// alpha may not rise above the row before it. previous starts at 256, above any alpha, so the
// first row always passes that check.
void TestArtworkKeys::shineFadesByRow()
{
    QFETCH(QString, path);
    QFETCH(double, top);
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    int previous = 256;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb first = image.pixel(0, y);
        // One colour per row across the whole width.
        for (int x : {1, 33, 450, image.width() - 1})
            QCOMPARE(image.pixel(x, y), first);
        QVERIFY2(qAlpha(first) <= previous, qPrintable(QString("row %1 brighter than the one above").arg(y)));
        previous = qAlpha(first);
    }
    // The top row must lie within 0.03 of the expected fraction, about 7.6 alpha steps. For the
    // blue strip that allows 151 to 165; for the yellow strip, 113 to 127.
    QVERIFY(qAbs(qAlpha(image.pixel(0, 0)) / 255.0 - top) < 0.03);
    // The bottom row must be nearly clear: an alpha under 13 is about 5 percent of 255.
    QVERIFY(qAlpha(image.pixel(0, image.height() - 1)) < 13);
}

// colour is the only RGB an inked pixel may carry. maxAlpha caps every pixel: the key-index strip
// may reach at most alpha 168, while the anchor strips may be fully opaque.
void TestArtworkKeys::digitStrip_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("maxAlpha");
    QTest::newRow("input anchors") << ":/Resources/Numb0.png" << QColor(0, 158, 227) << 255;
    QTest::newRow("output anchors") << ":/Resources/Numb1.png" << QColor(255, 250, 0) << 255;
    QTest::newRow("key index") << ":/Resources/Numb3.png" << QColor(223, 219, 221) << 168;
}

void TestArtworkKeys::digitStrip()
{
    QFETCH(QString, path);
    QFETCH(QColor, colour);
    QFETCH(int, maxAlpha);
    const QImage strip = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!strip.isNull());
    // Cells of the minus sign, 1 to 9 and 0, as the window cuts them.
    const int cellX[11] = {0, 4, 8, 13, 19, 25, 30, 37, 43, 50, 57};
    // The cells leave exactly one column between neighbours. For example, the minus sign at x 0 is
    // 3 wide, column 3 is blank and the 1 starts at x 4. The last cell, at 57 and 6 wide, ends at
    // the strip's edge.
    const int cellW[11] = {3, 3, 4, 5, 5, 4, 6, 5, 6, 6, 6};
    for (int i = 0; i < 11; ++i) {
        // Each cell is cut at the strip's full height of 8 rows.
        const QImage cell = strip.copy(cellX[i], 0, cellW[i], 8);
        // The bar digits are squeezed to seven rows; they must still show.
        for (const QImage& g : {cell, cell.scaled(cellW[i], 7, Qt::IgnoreAspectRatio, Qt::FastTransformation)}) {
            // ink counts pixels with any alpha. Nearest-neighbour scaling from 8 rows to 7 drops
            // one row instead of blending, so the squeezed glyph keeps the original colours and
            // must still hold at least three inked pixels.
            int ink = 0;
            for (int y = 0; y < g.height(); ++y)
                for (int x = 0; x < g.width(); ++x) {
                    const QColor c = g.pixelColor(x, y);
                    QVERIFY(c.alpha() <= maxAlpha);
                    if (c.alpha() > 0) {
                        ++ink;
                        // Masking with 0xffffff drops the alpha byte, so only the red, green and
                        // blue of each inked pixel are compared.
                        QCOMPARE(c.rgb() & 0xffffff, colour.rgb() & 0xffffff);
                    }
                }
            QVERIFY2(ink >= 3, qPrintable(QString("glyph %1 of %2 is empty").arg(i).arg(path)));
        }
        // One blank column after each cell keeps neighbours apart.
        if (i < 10)
            for (int y = 0; y < 8; ++y)
                QCOMPARE(qAlpha(strip.pixel(cellX[i] + cellW[i], y)), 0);
    }
}

// Each listed picture must have alpha 0 at every pixel; pictureSize still pins their sizes, for
// example SquareButton at 125 by 40.
void TestArtworkKeys::blankPicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("scale count digits") << ":/Resources/Numb2.png";
    QTest::newRow("scale keys") << ":/Resources/SquareButton.png";
    QTest::newRow("key canvas") << ":/Resources/Background/transparent.png";
}

// The conversion gives a picture without an alpha channel an alpha of 255, so such a picture fails
// here rather than slipping through.
void TestArtworkKeys::blankPicture()
{
    QFETCH(QString, path);
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
}

// The same five keyboard sheets whose sizes pictureSize pins.
void TestArtworkKeys::keySheetCells_data()
{
    QTest::addColumn<QString>("path");
    for (const char* name : {"keyboardB", "keyboardB_IN", "keyboardB_OUT", "keyboardB_deactive", "keyboardB_LEARN"})
        QTest::newRow(name) << QString(":/Resources/Keyboard/%1.png").arg(name);
}

// Each white cell is opaque except for its notches, five columns wide in the top
// 64 rows where a black key covers it; the black cells are opaque.
void TestArtworkKeys::keySheetCells()
{
    QFETCH(QString, path);
    const QImage sheet = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!sheet.isNull());
    // left and right say on which side of the cell a black key cuts a notch.
    struct White { int x; bool left; bool right; };
    // The eight white cells are 17 columns wide and start 17 apart, from x 19 to 138, so the last
    // cell ends on column 154, the last column of the 155-wide sheet.
    const White whites[] = {{19, false, false}, {36, false, false}, {53, true, true}, {70, true, true},
                            {87, false, true},  {104, false, true}, {121, true, false}, {138, true, false}};
    for (const White& w : whites) {
        for (int col = 0; col < 17; ++col) {
            // Notched columns are 0 to 4 on the left and 12 to 16 on the right. A cell notched on
            // both sides keeps 7 opaque columns, 5 to 11, in between.
            const bool notched = (w.left && col < 5) || (w.right && col >= 12);
            // Rows 30 and 63 lie in the notched band. There, alpha must be 0 exactly where notched
            // and non-zero everywhere else in the cell.
            QCOMPARE(qAlpha(sheet.pixel(w.x + col, 30)) == 0, notched);
            QCOMPARE(qAlpha(sheet.pixel(w.x + col, 63)) == 0, notched);
            // Row 80 lies below the notches, so every column of every white cell must be fully
            // opaque there.
            QCOMPARE(qAlpha(sheet.pixel(w.x + col, 80)), 255);
        }
    }
    // Columns 0 to 19 must be fully opaque at rows 0, 30 and 62; this band reaches the first
    // column of the first white cell.
    for (int x = 0; x < 20; ++x)
        for (int y : {0, 30, 62})
            QCOMPARE(qAlpha(sheet.pixel(x, y)), 255);
}

// The press block covers exactly the rocker (x 3 to 15, y 3 to 27); the hover
// frame is the one-pixel border of x 2 to 15, y 3 to 28. Both are laid over the
// button's own picture, so nothing else of them may show.
void TestArtworkKeys::powerOverlays()
{
    const QImage press = QImage(":/Resources/Power/POWERBUTTONPress.png").convertToFormat(QImage::Format_ARGB32);
    const QImage hover = QImage(":/Resources/Power/POWERBUTTONHover.png").convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!press.isNull() && !hover.isNull());
    // A QRect built from two points includes both corners, so block is 13 wide and 25 tall, and
    // frame is 14 wide and 26 tall.
    const QRect block(QPoint(3, 3), QPoint(15, 27));
    const QRect frame(QPoint(2, 3), QPoint(15, 28));
    // The loops cover the whole 18 by 63 picture that pictureSize pins. Every press pixel outside
    // block must therefore be exactly transparent.
    for (int y = 0; y < 63; ++y) {
        for (int x = 0; x < 18; ++x) {
            QCOMPARE(qAlpha(press.pixel(x, y)), block.contains(x, y) ? 255 : 0);
            // border is true only on the outer ring of frame. Its inside, for example (8, 10),
            // must be clear in the hover picture.
            const bool border = frame.contains(x, y)
                && (x == frame.left() || x == frame.right() || y == frame.top() || y == frame.bottom());
            QCOMPARE(qAlpha(hover.pixel(x, y)) > 0, border);
            // Border pixels must also be dark, with a grey level under 40 of 255.
            if (border)
                QVERIFY(qGray(hover.pixel(x, y)) < 40);
        }
    }
}

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared. The moc include provides the meta-object through which those slots are found.
QTEST_MAIN(TestArtworkKeys)
#include "tst_artwork_keys.moc"

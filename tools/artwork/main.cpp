// Draws every picture of the program into the output folder and writes the
// resource collection file that lists them with the text resources. With
// --icons it draws only the program's icon, for installing.
#include "artwork.h"
#include "iconart.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    // Icon mode needs at least five arguments: argv[2] is the theme folder, argv[3] the icon name,
    // and every argument from argv[4] on is a pixel size.
    if (argc >= 5 && QByteArray(argv[1]) == "--icons") {
        QList<int> sizes;
        for (int i = 4; i < argc; ++i) {
            bool ok = false;
            sizes << QByteArray(argv[i]).toInt(&ok);
            // A size that is not an integer or is zero or negative (for example "abc" or "0")
            // stops the run with exit code 2, before anything is drawn.
            if (!ok || sizes.last() <= 0) {
                QTextStream(stderr) << "melvarion_artwork: not an icon size: " << argv[i] << "\n";
                return 2;
            }
        }
        if (!drawIconArt(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), sizes)) {
            QTextStream(stderr) << "melvarion_artwork: could not write the icon\n";
            return 1;
        }
        return 0;
    }
    // Exit code 2 means bad arguments; exit code 1 means a file could not be written.
    if (argc < 3) {
        QTextStream(stderr) << "usage: melvarion_artwork OUTDIR TEXTDIR\n"
                               "       melvarion_artwork --icons THEMEDIR NAME SIZE...\n";
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString textDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);

    ArtSink sink(outDir);
    drawKeyboardArt(sink);
    drawScreenArt(sink);
    // Checked once, after both batches of pictures, so the resource list is written only when the
    // sink reports success.
    if (!sink.ok()) {
        QTextStream(stderr) << "melvarion_artwork: could not write every picture\n";
        return 1;
    }

    QFile qrc(outDir + "/melvarion.qrc");
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 1;
    QTextStream out(&qrc);
    out << "<RCC>\n  <qresource prefix=\"/\">\n";
    // Text resources keep their path below the source folder.
    const QDir source(textDir);
    // CMakeLists.txt matches "*.txt", so it is filtered out below.
    QDirIterator it(textDir, {"*.qss", "*.html", "*.txt"}, QDir::Files, QDirIterator::Subdirectories);
    QStringList texts;
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName() != "CMakeLists.txt")
            texts << source.relativeFilePath(path);
    }
    // Sorting gives the text entries a stable order, whatever order the directory iteration
    // returns.
    texts.sort();
    // Each alias is "Resources/" plus the picture's relative name, pointing at its file in the
    // output folder.
    for (const QString& name : sink.written())
        out << "    <file alias=\"Resources/" << name << "\">" << sink.filePath(name) << "</file>\n";
    for (const QString& name : texts)
        out << "    <file alias=\"Resources/" << name << "\">" << source.absoluteFilePath(name) << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return 0;
}

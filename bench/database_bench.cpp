// Times exportDatabase and importDatabase for large libraries. Run by hand
// (bench/run database), never by ctest; no figure passes or fails.
#include "library/settingsstore.h"
#include "window/mainwnd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

void quiet(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        QTextStream(stderr) << text << '\n';
}

// The n-th of the 2,048 masks the scale keys can show: 'x' at the tonic,
// then the bits of n over positions 1 to 11.
QString maskOf(int n)
{
    QString mask = QStringLiteral("x");
    for (int bit = 10; bit >= 0; --bit)
        mask.append((n >> bit) & 1 ? QLatin1Char('x') : QLatin1Char('o'));
    return mask;
}

// n scales in 100 categories. A mask is the library's key, so a library
// larger than 2,048 scales lists the same masks in several categories, as
// an archive lists one pitch set under several names.
void fill(DatabaseLibrary& library, int n)
{
    library.clear();
    constexpr int categories = 100;
    for (int c = 0; c < categories; ++c)
        library.insertCategory(QStringLiteral("%1 - Collection %2").arg(c + 1).arg(c * 37 % 101));
    const QStringList names = library.categories();
    const QString body = QStringLiteral("A scale of a large collection, with a description of about the length "
                                        "that the built-in scales carry: where it comes from and how it sounds.");
    for (int i = 0; i < n; ++i) {
        const int c = i % categories;
        const int j = i / categories;
        const QString mask = maskOf((j * 7 + c * 131) % 2048);
        library.setScaleData(mask, scale_data{mask, QStringLiteral("Grp%1").arg(c), QStringLiteral("S%1").arg(j),
                                              QStringLiteral("Scale %1").arg(i), body},
                             DatabaseLibrary::LibraryRole);
        library.appendScaleToCategory(names.at(c), mask);
    }
}

int listings(const DatabaseLibrary& library)
{
    int count = 0;
    for (const QString& name : library.categories())
        count += library.scalesCountFromCategory(name);
    return count;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 5;

    MainWnd window;
    QTemporaryDir dir;
    const QString file = dir.filePath("melvarion.mvdb");
    QTextStream out(stdout);
    out << "| scales | file | export (median) | import (median) | round trip | per scale |\n"
        << "|---|---|---|---|---|---|\n";
    for (int n : {1000, 10000, 50000}) {
        QVector<double> exports, imports;
        for (int r = 0; r < rounds; ++r) {
            fill(window.library, n);
            QElapsedTimer clock;
            clock.start();
            if (!SettingsStore::exportDatabase(file)) {
                out << "export failed\n";
                return 1;
            }
            exports.append(clock.nsecsElapsed() / 1e6);
            window.library.loadDefault();
            clock.restart();
            SettingsStore::importDatabase(file);
            imports.append(clock.nsecsElapsed() / 1e6);
            if (listings(window.library) != n) {
                out << "import gave " << listings(window.library) << " scales instead of " << n << '\n';
                return 1;
            }
        }
        const double e = median(exports), i = median(imports);
        out << "| " << n << " | " << QString::number(QFileInfo(file).size() / 1048576.0, 'f', 1) << " MB | "
            << QString::number(e, 'f', 0) << " ms | " << QString::number(i, 'f', 0) << " ms | "
            << QString::number(e + i, 'f', 0) << " ms | " << QString::number((e + i) * 1000 / n, 'f', 1)
            << " us |\n";
        out.flush();
    }
    return 0;
}

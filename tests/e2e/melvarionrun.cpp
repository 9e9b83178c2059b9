#include "melvarionrun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace {

// Song position pointers with the top bit of the position set mark the end
// of an exchange; the tests send no such message otherwise.
constexpr unsigned char markerStatus = 0xF2;

JackTestClient::Bytes marker(int count)
{
    return {markerStatus, static_cast<unsigned char>(count & 0x7F), static_cast<unsigned char>(0x40 | ((count >> 7) & 0x3F))};
}

bool isMarker(const JackTestClient::Bytes& bytes)
{
    return bytes.size() == 3 && bytes[0] == markerStatus && (bytes[2] & 0x40);
}

} // namespace

#ifndef MELVARION_BINARY
#error "MELVARION_BINARY must name the program under test"
#endif

const char* MelvarionRun::binary()
{
    return MELVARION_BINARY;
}

void MelvarionRun::setProgram(const QString& path, const QString& folder)
{
    program = path;
    workingDirectory = folder;
}

MelvarionRun::~MelvarionRun()
{
    stop();
}

bool MelvarionRun::launch(QString* why, bool withInput)
{
    static int runs = 0;
    midi = std::make_unique<JackTestClient>("melvarion-test-" + std::to_string(++runs), withInput);
    if (!midi->isOpen() || !midi->error().empty()) {
        *why = QString::fromStdString("test client: " + midi->error());
        return false;
    }

    process = std::make_unique<QProcess>();
    endShown = false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // The program writes a line or more per key; it goes to a file, as a pipe
    // nobody reads at once would fill up and stop the program.
    logFile = env.value(QStringLiteral("MELVARION_E2E_LOG"));
    if (logFile.isEmpty()) {
        ownLog = std::make_unique<QTemporaryFile>();
        ownLog->open();
        logFile = ownLog->fileName();
    }
    if (outputUnread) {
        // A reader that never reads: the pipe fills and stays full.
        deafReader = std::make_unique<QProcess>();
        process->setStandardOutputProcess(deafReader.get());
        deafReader->setStandardOutputFile(QProcess::nullDevice());
        deafReader->start(QStringLiteral("sleep"), {QStringLiteral("3600")});
    } else {
        process->setStandardOutputFile(logFile, QIODevice::Append);
    }
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    process->start(program.isEmpty() ? QString::fromLatin1(binary()) : program, QStringList());
    if (!process->waitForStarted(10000)) {
        *why = QStringLiteral("the program did not start: ") + process->errorString();
        return false;
    }
    return true;
}

bool MelvarionRun::start(QString* why)
{
    if (!launch(why, true))
        return false;

    const std::string programIn = midi->waitForPort("Melvarion MIDI In", JackPortIsInput, 30000);
    const std::string programOut = midi->waitForPort("Melvarion MIDI Out", JackPortIsOutput, 30000);
    if (programIn.empty() || programOut.empty()) {
        *why = QStringLiteral("the program's own ports did not appear; its output:\n") + QString::fromLocal8Bit(output());
        return false;
    }
    if (!midi->connectOutTo(programIn) || !midi->connectInFrom(programOut)) {
        *why = QStringLiteral("cannot connect to the program's ports");
        return false;
    }

    // The road is open once a message comes back.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000 && !hasEnded()) {
        midi->clearReceived();
        midi->send(marker(0));
        if (midi->waitForCount(1, 200)) {
            midi->settle(100);
            midi->clearReceived();
            return true;
        }
    }
    *why = QStringLiteral("no message came back through the program; its output:\n") + QString::fromLocal8Bit(output());
    return false;
}

bool MelvarionRun::isRunning() const
{
    // QProcess learns of the end only from an event loop, which the tests do
    // not run while they wait, or from a wait: this one does not block.
    return process && process->state() == QProcess::Running && !process->waitForFinished(0);
}

bool MelvarionRun::hasEnded()
{
    if (!process || isRunning())
        return false;
    if (!endShown) {
        // A sanitizer ends the program with a report on its stderr, a
        // crash with the last lines it wrote: either belongs in the output
        // of the test that was waiting for an answer.
        endShown = true;
        const QByteArray written = output();
        const int report = written.lastIndexOf("==ERROR: ");
        const int from = report >= 0 ? written.lastIndexOf('\n', report) + 1 : std::max(0, written.size() - 4000);
        const QString how = process->exitStatus() == QProcess::CrashExit
                                ? QStringLiteral("crashed")
                                : QStringLiteral("exit code %1").arg(process->exitCode());
        qWarning("the program has ended (%s); the end of what it wrote:\n%s", qPrintable(how), written.mid(from).constData());
    }
    return true;
}

QByteArray MelvarionRun::output()
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // The end is what matters when something went wrong.
    const qint64 keep = 64 * 1024;
    if (file.size() > keep)
        file.seek(file.size() - keep);
    return file.readAll();
}

void MelvarionRun::stop()
{
    // The program goes first, then our client: neither may outlive the server.
    if (process) {
        if (process->state() == QProcess::Running) {
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        process.reset();
    }
    if (deafReader) {
        deafReader->kill();
        deafReader->waitForFinished(5000);
        deafReader.reset();
    }
    midi.reset();
}

void MelvarionRun::signal(int number)
{
    if (isRunning())
        ::kill(pid_t(process->processId()), number);
}

bool MelvarionRun::waitForExit(int timeoutMs)
{
    return !process || process->state() == QProcess::NotRunning || process->waitForFinished(timeoutMs);
}

int MelvarionRun::exitCode() const
{
    return process ? process->exitCode() : -1;
}

bool MelvarionRun::exitedNormally() const
{
    return process && process->state() == QProcess::NotRunning && process->exitStatus() == QProcess::NormalExit;
}

std::vector<MelvarionRun::Bytes> MelvarionRun::exchange(const std::vector<Bytes>& messages, int timeoutMs)
{
    midi->clearReceived();
    for (const Bytes& message : messages)
        midi->send(message);
    return collect(timeoutMs);
}

std::vector<MelvarionRun::Bytes> MelvarionRun::exchangeBurst(const std::vector<Bytes>& messages, int timeoutMs)
{
    midi->clearReceived();
    midi->sendBurst(messages);
    return collect(timeoutMs);
}

std::vector<MelvarionRun::Bytes> MelvarionRun::collect(int timeoutMs)
{
    const JackTestClient::Bytes end = marker(++markerCount);
    midi->send(end);

    QElapsedTimer timer;
    timer.start();
    std::vector<Bytes> answer;
    size_t seen = 0;
    while (timer.elapsed() < timeoutMs && !hasEnded()) {
        const auto& events = midi->poll();
        for (; seen < events.size(); ++seen) {
            if (events[seen].bytes == end)
                return answer;
            if (!isMarker(events[seen].bytes)) // the end of an exchange that timed out
                answer.push_back(events[seen].bytes);
        }
        QThread::usleep(500);
    }
    answer.push_back({}); // an empty message marks the missing end
    return answer;
}

#pragma once

#include "jacktestclient.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>
#include <vector>

// One run of the real program, offscreen, with a JACK test client whose "out"
// feeds "Melvarion MIDI In" and whose "in" listens to "Melvarion MIDI Out".
// The test client's ports exist before the program starts, so the program
// finds a system output and offers its own ports.
class MelvarionRun
{
public:
    using Bytes = JackTestClient::Bytes;

    MelvarionRun() = default;
    ~MelvarionRun();

    // Starts the program and connects; on failure returns false and says why.
    bool start(QString* why);
    // Only makes the test client (with an input port or without) and starts
    // the program, connecting nothing.
    bool launch(QString* why, bool withInput);
    // What the program writes goes into a pipe that nobody reads, from the
    // next start on, as when its terminal or a log reader hangs.
    void setOutputUnread(bool unread) { outputUnread = unread; }
    // Sends the program a signal; waits for it to end (false on timeout).
    void signal(int number);
    bool waitForExit(int timeoutMs);
    int exitCode() const;
    bool exitedNormally() const;
    void stop();
    bool isRunning() const;
    // The last part of what the program wrote to stdout and stderr.
    QByteArray output();

    // Sends the messages and returns what came out for them: a marker
    // message goes last, and everything that arrives before it is the answer.
    std::vector<Bytes> exchange(const std::vector<Bytes>& messages, int timeoutMs = 10000);
    // The same with all the messages in one JACK cycle.
    std::vector<Bytes> exchangeBurst(const std::vector<Bytes>& messages, int timeoutMs = 10000);
    // The same for messages already sent: everything received since the
    // client's received() was last cleared, up to a marker sent now.
    std::vector<Bytes> collect(int timeoutMs = 10000);

    JackTestClient& client() { return *midi; }

    static const char* binary();
    // Runs another copy of the program (an installed one, say) from the given
    // folder; call before start() or launch().
    void setProgram(const QString& path, const QString& workingDirectory = QString());

private:
    // True once the program has ended; the first time it says how, with the
    // end of what the program wrote.
    bool hasEnded();

    std::unique_ptr<JackTestClient> midi;
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QProcess> deafReader;
    bool outputUnread = false;
    QString program;
    QString workingDirectory;
    QString logFile;
    std::unique_ptr<QTemporaryFile> ownLog;
    int markerCount = 0;
    bool endShown = false;
};

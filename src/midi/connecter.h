#pragma once

#include <QObject>
#include <vector>

class MainWnd;

// Static bridge from the MIDI receive thread to the window. Never instantiated.
class connecter : public QObject
{
    Q_OBJECT
public:
    static void setPtr(MainWnd* p);
    // RtMidi input callback, installed on every open input port.
    static void mycallback(double timeStamp, std::vector<unsigned char>* message, void* userData);

private:
    static MainWnd* m_dialogPtr;
};

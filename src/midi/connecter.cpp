#include "midi/connecter.h"

#include "window/mainwnd.h"

// Written once by the window's constructor, before any port opens.
MainWnd* connecter::m_dialogPtr = nullptr;

void connecter::setPtr(MainWnd* p)
{
    m_dialogPtr = p;
}

void connecter::mycallback(double timeStamp, std::vector<unsigned char>* message, void* userData)
{
    m_dialogPtr->inSigReceived(timeStamp, message, userData);
}

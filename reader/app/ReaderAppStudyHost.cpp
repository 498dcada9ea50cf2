// The application's answers to the study tools that are not its plain accessors.
#include "reader/about/AboutBox.h"
#include "reader/app/ReaderApp.h"

void CReaderApp::ShowAboutBox() { ::ShowAboutBox(m_nMode); }

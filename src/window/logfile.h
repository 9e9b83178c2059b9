#pragma once

// Sets up a rotating log file in the application-data folder. Start-up does
// not call it: the program writes its diagnostics to the debug stream.
void initializeLogFile();

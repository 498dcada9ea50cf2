// Gives the drawing-services object its style-sheet manager: the application calls this
// before its drawing services are made, since the manager lives above the drawing layer.
#pragma once

void InstallStyleSheetManager();

// Gives the drawing-services object its style-sheet manager: the program calls this once
// before the application starts, since the manager lives above the drawing layer.
#pragma once

void InstallStyleSheetManager();

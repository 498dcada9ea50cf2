// What a scripted run of the installer reports with each snapshot, one fact a line on
// standard output: the description pane's text and where its links are, so that a script
// can check what the pane shows and tap a link.
#pragma once

// A snapshot observer (host/display): called once the picture is written.
void ReportSetupSnapshot(const char* path);

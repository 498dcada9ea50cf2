// The application as the study tools reach it, while it runs.
#include "study/StudyHost.h"

CStudyHost* g_pStudyHost = nullptr;

// drawlines_check: proves every shipped draw-lines level sound (see check_tool.h).
#include "minigames/drawlines/check_tool.h"

int main(int argc, char** argv) { return drawlines::RunCheckTool(argc, argv); }

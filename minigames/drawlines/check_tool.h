// The level checker's command line (the drawlines_check tool):
//   drawlines_check [FILE]            checks every level of FILE (default: the shipped missions)
//                                     and prints the summary; exit 1 when any level is bad
//   drawlines_check --generate FILE   writes a fresh missions file made by the generator
#pragma once

namespace drawlines {
int RunCheckTool(int argc, char** argv);
}

#pragma once
// The wide-character curses interface (cchar_t, setcchar), which the plain
// header only declares when asked for, as functions rather than macros so
// that names such as timeout and border stay free for our own members.

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#include <curses.h>

| The program of songs (songs.S) whose sounds play over the song that
| plays, on a channel of their own.
#define SOUNDS_OVER_SONGS
#include "tests/game/board_programs/songs.S"

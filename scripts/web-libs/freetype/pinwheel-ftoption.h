/* FreeType's default options for the web page, without compressed fonts
   (the game's fonts are plain TrueType files, and there is no zlib). */
#ifndef PINWHEEL_FTOPTION_H
#define PINWHEEL_FTOPTION_H

#include <freetype/config/ftoption.h>

#undef FT_CONFIG_OPTION_USE_ZLIB
#undef FT_CONFIG_OPTION_USE_LZW

#endif

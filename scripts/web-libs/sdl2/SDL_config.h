/* SDL's settings for the web page: SDL's own for Emscripten, less what the
   game never opens (the disk audio writer, shared objects, SDL's 2D
   renderer, the power status). */
#ifndef SDL_config_h_
#define SDL_config_h_

#include "SDL_config_emscripten.h"

#undef SDL_AUDIO_DRIVER_DISK
#undef SDL_LOADSO_DLOPEN
#define SDL_LOADSO_DISABLED 1
#undef SDL_VIDEO_RENDER_OGL_ES2
#define SDL_RENDER_DISABLED 1
#undef SDL_POWER_EMSCRIPTEN
#define SDL_POWER_DISABLED 1

#endif /* SDL_config_h_ */

// The one translation unit that compiles the stb decoders and encoders the desktop
// front end uses.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

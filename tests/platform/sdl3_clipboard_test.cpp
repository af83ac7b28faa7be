// The layer's clipboard under SDL's offscreen video driver (SDL keeps the
// text itself where the driver has no clipboard).
#include <SDL3/SDL.h>
#include <gtest/gtest.h>


namespace {

TEST(Sdl3Clipboard, TextGoesInAndComesBackAsACopy) {
  ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  EXPECT_TRUE(SDL_SetClipboardText("203.0.113.7:7412 é"));
  EXPECT_TRUE(SDL_HasClipboardText());
  char* text = SDL_GetClipboardText();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "203.0.113.7:7412 é");
  SDL_free(text);
  EXPECT_TRUE(SDL_SetClipboardText(""));
  EXPECT_FALSE(SDL_HasClipboardText());
  text = SDL_GetClipboardText();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "") << "none: an empty text";
  SDL_free(text);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

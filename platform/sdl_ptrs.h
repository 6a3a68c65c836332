// Owning pointers for the SDL, SDL_mixer and SDL_ttf handles: each is freed by its own call.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace vx {

template <auto Free>
struct SdlFree {
  template <typename T>
  void operator()(T* handle) const {
    Free(handle);
  }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlFree<SDL_DestroyWindow>>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlFree<SDL_FreeSurface>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlFree<SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlFree<SDL_DestroyTexture>>;
using FontPtr = std::unique_ptr<TTF_Font, SdlFree<TTF_CloseFont>>;
using MusicPtr = std::unique_ptr<Mix_Music, SdlFree<Mix_FreeMusic>>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlFree<Mix_FreeChunk>>;
using GameControllerPtr = std::unique_ptr<SDL_GameController, SdlFree<SDL_GameControllerClose>>;

}  // namespace vx

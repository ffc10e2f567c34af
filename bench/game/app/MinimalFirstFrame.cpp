// The least an SDL program does to show its first frame: a window, a
// software renderer, one cleared and presented frame (announced on standard
// error), then it waits to be closed. The start-up benchmark's yardstick.
#include <SDL.h>

#include <cstdio>

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_Window* window = SDL_CreateWindow("First frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer)
        return 1;
    SDL_SetRenderDrawColor(renderer, 12, 24, 50, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "First frame presented\n");
    std::fflush(stderr);
    SDL_Event event;
    for (int waited = 0; waited < 30000; waited += 50)
        if (SDL_WaitEventTimeout(&event, 50) && event.type == SDL_QUIT)
            break;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

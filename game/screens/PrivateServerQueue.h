// A box's own request queue, which it makes for its downloads and ends with them.
#pragma once
#include <memory>

#include "libs/net/ZubServerPost.h"

// Releases the request the queue still holds, then ends and frees the queue.
inline void EndPrivateServerQueue(std::unique_ptr<CZubServerPost>& queue, CZubServerRequest*& request)
{
    if (!queue)
        return;
    if (request)
        queue->ReleaseRequest(request);
    request = nullptr;
    queue->Term();
    queue.reset();
}

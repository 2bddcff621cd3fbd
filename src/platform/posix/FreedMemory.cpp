/*
 * Caps glibc's malloc arenas and trims free heap pages back to the system.
 */
#include "FreedMemory.h"

#include <malloc.h>

namespace FreedMemory {

void limitArenas()
{
    // At most two arenas, shared by all threads.
    mallopt(M_ARENA_MAX, 2);
}

void giveBack()
{
    malloc_trim(0);
}

} // namespace FreedMemory

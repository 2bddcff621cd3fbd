#pragma once

// glibc keeps the pages of freed heap memory in its arenas. Start-up and rescans free more than
// they keep (files read and parsed on worker threads), so after them the pages are given back.
namespace FreedMemory {

// Fewer arenas for the worker threads' allocations, so less memory sits free in them; before
// any thread starts.
void limitArenas();
void giveBack();

} // namespace FreedMemory

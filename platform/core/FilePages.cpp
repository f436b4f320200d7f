#include "FilePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void ReleaseFilePages(QByteArrayView Bytes)
{
#if defined(__linux__)
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(Bytes.data());
    const uintptr_t first = (begin + page - 1) / page * page, last = (begin + uintptr_t(Bytes.size())) / page * page;
    if (Bytes.isEmpty() || last <= first) return;
    // Only a hint to drop them from this process: a file's pages come back as they were.
    madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)Bytes;
#endif
}

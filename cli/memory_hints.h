// Start-up preparation of the program's large memory, for speed only.
//
// Page faults of 4 KiB each took about half of a conversion's time when large blocks were
// touched one page at a time. Without kernel support this changes nothing; no result depends on
// it.
#pragma once

namespace glyphoria {

// Large blocks (a decoded picture or a raster, 1.4 MB) come from the main heap, which keeps a
// reserve faulted in by one call, instead of mapping fresh pages for each block. Call before
// decoding a picture on this thread.
void PrepareHeapForPicture();

}  // namespace glyphoria

// Start-up preparation of the program's large memory, for speed only.
//
// Page faults of 4 KiB each took about half of a conversion's time when the large arrays were
// touched one page at a time. Without kernel support these change nothing; no result depends on
// them.
#pragma once

// The large zero-initialised arrays take huge pages where the kernel offers them; the three
// rasters, which every conversion writes, are faulted in by one call each.
void PrepareStaticArrays();

// Large blocks (a decoded picture, 1.4 MB) come from the main heap, which keeps a reserve faulted
// in by one call, instead of mapping fresh pages for each block. Call before decoding a picture
// on this thread.
void PrepareHeapForPicture();

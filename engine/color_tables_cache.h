// The colour tables of any palette. The default palette's are the built-in ones, at no cost;
// another palette's are built when first asked for, with the generator's definitions
// (color_distance.h), and kept for the process: the last kKeptColorTables sets asked for, the
// least recently used dropped first. A set stays alive while anyone holds it, so a converter
// keeps its tables however many others are built meanwhile. Safe from any thread.
#pragma once

#include <memory>

#include "engine/color_table.h"
#include "engine/palette.h"
#include "engine/thread_pool.h"

namespace glyphoria {

inline constexpr int kKeptColorTables = 8;

// The tables of `palette` for `match`; a set not kept yet is built on up to `workers` threads,
// the calling one and helpers from `pool`. Throws std::bad_alloc when the memory for a new set
// (1.5 MB) cannot be had.
std::shared_ptr<const ColorTables> ColorTablesFor(const Palette& palette, ColorMatch match,
                                                  ThreadPool& pool, int workers);

// A new set for `palette` built as above, whatever is kept and without keeping it: what the
// built-in tables must equal for the default palette.
std::shared_ptr<const ColorTables> BuildColorTables(const Palette& palette, ColorMatch match,
                                                    ThreadPool& pool, int workers);

}  // namespace glyphoria

// A converter's status sink for one scope: the destructor removes it on every way out, so a
// failed assertion never leaves the converter calling into a finished scope.
#pragma once

#include <utility>

#include "engine/converter.h"

namespace glyphoria {

class ScopedStatusSink {
  public:
    ScopedStatusSink(CConverter& converter, StatusSink sink) : m_converter(converter) {
        m_converter.SetStatusSink(std::move(sink));
    }
    ~ScopedStatusSink() { m_converter.SetStatusSink(nullptr); }
    ScopedStatusSink(const ScopedStatusSink&) = delete;
    ScopedStatusSink& operator=(const ScopedStatusSink&) = delete;

  private:
    CConverter& m_converter;
};

}  // namespace glyphoria

// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// With _GLIBCXX_ASSERTIONS, a common distribution flag, a failed bounds check
// in std::array or std::span calls this handler, which otherwise lives in
// libstdc++.so: the library must not need that. Same effect: say where, abort.
#include <stdio.h>
#include <stdlib.h>

#if defined(_GLIBCXX_ASSERTIONS) && defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE >= 12
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-reserved-identifier): the name libstdc++'s headers call
namespace std {
void __glibcxx_assert_fail(const char* pcFile, int nLine, const char* pcFunction,
                           const char* pcCondition) noexcept {
  fprintf(stderr, "%s:%d: %s: Assertion '%s' failed.\n", pcFile, nLine, pcFunction, pcCondition);
  abort();
}
}  // namespace std
// NOLINTEND(cert-dcl58-cpp,bugprone-reserved-identifier)
#endif

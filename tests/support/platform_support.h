// The platform halves of the test helpers.
#pragma once

namespace zemra::test {

int processId();

}  // namespace zemra::test

// Keeps the resource object library non-empty even before the first icon exists.
namespace {
[[maybe_unused]] const int resources_anchor = 0;
}

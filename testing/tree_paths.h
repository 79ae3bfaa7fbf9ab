#pragma once
// The folders of this checkout, for the tests and benchmarks that read the shipped files:
// VERMILION_SOURCE_DIR is the checkout, VERMILION_CONTENT_DIR its content folder. Their values
// are in one source the build writes (vermilion_tree_paths), so that no other compile names a
// path of one clone and the compiler cache shares those compiles between clones. The build
// includes this header in every source of the targets that name the folders.

extern const char* const vermilion_tree_source_dir;
extern const char* const vermilion_tree_content_dir;

#define VERMILION_SOURCE_DIR vermilion_tree_source_dir
#define VERMILION_CONTENT_DIR vermilion_tree_content_dir

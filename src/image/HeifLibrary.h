// libheif, loaded the first time a HEIF or AVIF picture is decoded. It brings its video decoders
// with it; linked directly, every program start (each vlmtool run included) would load and
// relocate them whether or not a HEIF file ever comes along.
#pragma once

#include <libheif/heif.h>

namespace vlm {

#define VLM_HEIF_FUNCTIONS(X)                        \
  X(heif_context_alloc)                              \
  X(heif_context_free)                               \
  X(heif_context_set_maximum_image_size_limit)       \
  X(heif_context_read_from_memory_without_copy)      \
  X(heif_context_get_primary_image_handle)           \
  X(heif_image_handle_release)                       \
  X(heif_image_handle_get_width)                     \
  X(heif_image_handle_get_height)                    \
  X(heif_image_handle_get_ispe_width)                \
  X(heif_image_handle_get_ispe_height)               \
  X(heif_image_handle_has_alpha_channel)             \
  X(heif_image_handle_get_list_of_metadata_block_IDs) \
  X(heif_image_handle_get_metadata_size)             \
  X(heif_image_handle_get_metadata)                  \
  X(heif_image_handle_get_color_profile_type)        \
  X(heif_image_handle_get_raw_color_profile_size)    \
  X(heif_image_handle_get_raw_color_profile)         \
  X(heif_image_handle_get_nclx_color_profile)        \
  X(heif_nclx_color_profile_free)                    \
  X(heif_decoding_options_alloc)                     \
  X(heif_decoding_options_free)                      \
  X(heif_decode_image)                               \
  X(heif_image_release)                              \
  X(heif_image_get_width)                            \
  X(heif_image_get_height)                           \
  X(heif_image_get_plane_readonly)                   \
  X(heif_image_get_bits_per_pixel_range)

struct HeifLibrary {
#define VLM_HEIF_MEMBER(name) decltype(&::name) name = nullptr;
  VLM_HEIF_FUNCTIONS(VLM_HEIF_MEMBER)
#undef VLM_HEIF_MEMBER
};

// The loaded library with every function found, or null when it cannot be loaded (the caller
// reports the picture as unsupported). Loaded once; safe to call from several threads.
const HeifLibrary* heifLibrary();

}  // namespace vlm

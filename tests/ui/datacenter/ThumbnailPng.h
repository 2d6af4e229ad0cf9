// Thumbnail bytes for the car-film tests, written by cairo.
#pragma once

#include "foundation/cipher/Base64.h"

#include <cairo.h>

#include <string>

// A PNG written by cairo: a blue picture with a white band, as a thumbnail's bytes.
inline std::string ThumbnailPng(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.0, 0.47, 1.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, height / 3.0, width, height / 3.0);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

// The picture as the service keeps a thumbnail file: its Base64 text.
inline std::string ThumbnailFileText(int width, int height) {
    const std::string png = ThumbnailPng(width, height);
    return Base64Encode(reinterpret_cast<const unsigned char*>(png.data()), static_cast<unsigned int>(png.size()));
}

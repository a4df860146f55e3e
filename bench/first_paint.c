/* Times a program from its start to the first drawing into its window after the window is
 * mapped: the X DAMAGE extension reports the first change to the window's contents, which is
 * the program's first paint (the window manager's frame is a window of its own). Run under an X
 * server with a window manager (Xvfb and openbox).
 *
 *   first_paint TITLE PROGRAM [ARGUMENT...]
 *
 * Prints the milliseconds from the fork to that first paint and ends the program (SIGTERM);
 * status 1 when no window of that title was painted within ten seconds. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* True when the window is named `title` (its WM_NAME). */
static int named(Display* display, Window window, const char* title) {
    char* name = NULL;
    int same = 0;
    if (XFetchName(display, window, &name) && name) {
        same = strcmp(name, title) == 0;
        XFree(name);
    }
    return same;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first_paint TITLE PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const char* title = argv[1];
    Display* display = XOpenDisplay(NULL);
    int damageEvent = 0, damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "first_paint: no X display with the DAMAGE extension\n");
        return 2;
    }
    /* New top-level windows are created as children of the root before the window manager
     * takes them in: each one is watched for its name, its mapping and its drawing. */
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    Window target = 0;
    int mapped = 0;
    double painted = -1;
    while (painted < 0 && now_ms() - start < 10000) {
        if (!XPending(display)) {
            usleep(100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask | PropertyChangeMask);
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && !mapped && named(display, event.xmap.window, title)) {
            target = event.xmap.window;
            mapped = 1;
        } else if (event.type == damageEvent + XDamageNotify) {
            const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
            if (mapped && damage->drawable == target) {
                painted = now_ms() - start;
            }
            XDamageSubtract(display, damage->damage, None, None);
        }
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    if (painted < 0) {
        fprintf(stderr, "first_paint: no window '%s' painted\n", title);
        return 1;
    }
    printf("%.2f\n", painted);
    return 0;
}

"""Hero: ~26 px tall in 32x32 frames, feet on the bottom row, facing right."""
import os
import pix

P = pix.load_parts(os.path.join(pix.HERE, 'hero.txt'))
W = H = 32

# Back limbs are one shade darker so the nearer limbs read in front.
DARK = {'b': 'B', 'c': 'b', 'B': 'K', 'u': 'U', 't': 'u', 's': 'S', 'S': 'u', 'r': 'R', 'R': 'U'}

# Where each leg part meets the hip, in part pixels.
HIP = {'leg_stand': (1, 0), 'leg_fwd': (1, 0), 'leg_back': (6, 0), 'leg_up_fwd': (1, 0),
       'leg_up_back': (1, 0), 'leg_squat': (1, 0), 'leg_tuck': (1, 0)}
# Where each arm part meets the shoulder.
SHOULDER = {'arm_down': (1, 0), 'arm_fwd': (1, 0), 'arm_punch': (1, 0), 'arm_up': (1, 7),
            'arm_swing_f': (1, 0), 'arm_swing_b': (4, 0), 'arm_bent': (1, 0), 'arm_flail': (5, 3), 'arm_upper': (1, 12)}


def pose(front_leg='leg_stand', back_leg='leg_stand', front_arm='arm_down', back_arm='arm_down',
         head='head', torso='torso', dy=0, dx=0, hip_dy=0, head_dx=0, head_dy=0, scarf=None,
         legs_dx=(0, 0), item=None, arm_dy=0, hips=(13, 16)):
    c = pix.Canvas(W, H)
    top = 17 + dy
    hip_y = 25 + dy + hip_dy
    sx = 13 + dx
    if scarf:
        c.put(P[scarf], 7 + dx, top + 1)
    if back_arm:
        ax, ay = SHOULDER[back_arm]
        c.put(P[back_arm], 12 + dx - ax, top + 1 + arm_dy - ay, recolor=DARK)
    for leg, hx, ldx, dark in ((back_leg, hips[0], legs_dx[0], True), (front_leg, hips[1], legs_dx[1], False)):
        if leg:
            lx, ly = HIP[leg]
            c.put(P[leg], hx + dx + ldx - lx, hip_y - ly, recolor=DARK if dark else None)
    c.put(P[torso], 12 + dx, top)
    # a raised arm passes behind the head so the face stays visible
    raised = front_arm in ('arm_up', 'arm_upper')
    if raised:
        ax, ay = SHOULDER[front_arm]
        c.put(P[front_arm], 16 + dx - ax, top + 1 + arm_dy - ay)
    c.put(P[head], 10 + dx + head_dx, top - 10 + head_dy)
    if item:
        name, ix, iy = item
        c.put(P[name], sx + ix, top + iy)
    if front_arm and not raised:
        ax, ay = SHOULDER[front_arm]
        c.put(P[front_arm], 16 + dx - ax, top + 1 + arm_dy - ay)
    return c


def flash(c, colour):
    return c.recolored({'k': 'k', '*': colour})


def lie_down(c):
    """Turn a standing pose onto its back (head to the left) and drop it to the floor."""
    r = c.rot90().rot90().rot90()
    x0, y0, x1, y1 = r.bbox()
    out = pix.Canvas(W, H)
    out.put(r, (W - (x1 - x0 + 1)) // 2 - x0, H - 1 - y1, outline=False)
    return out


def build():
    s = pix.Sheet('hero', pivot=(0.5, 0.0))
    f = s.frame

    # idle: slow breath, a blink on the last frame
    for i, (dy, hd) in enumerate([(0, 'head'), (0, 'head'), (1, 'head'), (1, 'head_blink')]):
        f('hero_idle_%d' % i, pose(head=hd, dy=0, head_dy=dy, arm_dy=dy, scarf='scarf_a'))
    s.anim('hero_idle', ['hero_idle_%d' % i for i in range(4)], 5)

    run = [  # front leg, back leg, front arm, back arm, bob, scarf
        ('leg_fwd', 'leg_back', 'arm_swing_b', 'arm_swing_f', 0, 'scarf_b'),
        ('leg_stand', 'leg_up_back', 'arm_down', 'arm_bent', 0, 'scarf_c'),
        ('leg_back', 'leg_up_fwd', 'arm_swing_f', 'arm_swing_b', -1, 'scarf_a'),
        ('leg_back', 'leg_fwd', 'arm_swing_f', 'arm_swing_b', -1, 'scarf_b'),
        ('leg_back', 'leg_fwd', 'arm_swing_f', 'arm_swing_b', 0, 'scarf_c'),
        ('leg_up_back', 'leg_stand', 'arm_bent', 'arm_down', 0, 'scarf_a'),
        ('leg_up_fwd', 'leg_back', 'arm_swing_b', 'arm_swing_f', -1, 'scarf_b'),
        ('leg_fwd', 'leg_back', 'arm_swing_b', 'arm_swing_f', -1, 'scarf_c'),
    ]
    for i, (fl, bl, fa, ba, bob, sc) in enumerate(run):
        # in a side-on stride both hips sit almost on one spot
        f('hero_run_%d' % i, pose(fl, bl, fa, ba, torso='torso_lean', dy=bob, head_dx=1, scarf=sc, hips=(14, 16)))
    s.anim('hero_run', ['hero_run_%d' % i for i in range(8)], 14)

    for i, sc in enumerate(['scarf_c', 'scarf_b']):
        f('hero_jump_%d' % i, pose('leg_up_fwd', 'leg_stand', 'arm_upper', 'arm_swing_b', dy=-2 + i,
                                   scarf=sc, legs_dx=(-1, 0)))
    s.anim('hero_jump', ['hero_jump_0', 'hero_jump_1'], 8)
    for i, (fa, sc) in enumerate([('arm_flail', 'scarf_a'), ('arm_upper', 'scarf_c')]):
        f('hero_fall_%d' % i, pose('leg_fwd', 'leg_back', fa, 'arm_swing_f', dy=-1, scarf=sc,
                                   head='head_blink' if i else 'head'))
    s.anim('hero_fall', ['hero_fall_0', 'hero_fall_1'], 8)

    f('hero_land_0', pose('leg_squat', 'leg_squat', 'arm_bent', 'arm_bent', dy=3, hip_dy=-1,
                          head_dy=0, scarf='scarf_b', legs_dx=(-1, 1)))
    f('hero_land_1', pose('leg_squat', 'leg_squat', 'arm_down', 'arm_down', dy=1, hip_dy=1,
                          scarf='scarf_a', legs_dx=(-1, 1)))
    s.anim('hero_land', ['hero_land_0', 'hero_land_1'], 12, loop=False)

    punch = [('arm_swing_b', 'arm_swing_f', -1), ('arm_fwd', 'arm_down', 1), ('arm_punch', 'arm_bent', 2),
             ('arm_fwd', 'arm_down', 1)]
    for i, (fa, ba, lean) in enumerate(punch):
        f('hero_punch_%d' % i, pose('leg_fwd', 'leg_back', fa, ba, torso='torso_lean' if lean > 0 else 'torso',
                                    dx=lean // 2, head_dx=1 if lean > 0 else 0, scarf='scarf_b' if lean > 0 else 'scarf_a',
                                    legs_dx=(-lean // 2, 0)))
    s.anim('hero_punch', ['hero_punch_%d' % i for i in range(4)], 16, loop=False)

    f('hero_punch_up_0', pose('leg_squat', 'leg_squat', 'arm_bent', 'arm_bent', dy=2, scarf='scarf_a',
                              legs_dx=(-1, 1)))
    f('hero_punch_up_1', pose('leg_up_fwd', 'leg_stand', 'arm_upper', 'arm_down', dy=-3, scarf='scarf_c'))
    f('hero_punch_up_2', pose('leg_stand', 'leg_stand', 'arm_upper', 'arm_down', dy=-1, head_dy=0, scarf='scarf_b'))
    s.anim('hero_punch_up', ['hero_punch_up_%d' % i for i in range(3)], 14, loop=False)

    f('hero_pound_0', pose('leg_tuck', 'leg_tuck', 'arm_bent', 'arm_bent', dy=-4, hip_dy=-2, scarf='scarf_c'))
    tuck = pose('leg_tuck', 'leg_tuck', 'arm_bent', 'arm_bent', dy=-4, hip_dy=-2, head='head_blink')
    f('hero_pound_1', tuck.rot90().shifted(0, -2))
    f('hero_pound_2', pose('leg_stand', 'leg_stand', 'arm_upper', 'arm_up', dy=-3, scarf='scarf_c',
                           legs_dx=(0, -1)))
    f('hero_pound_3', pose('leg_squat', 'leg_squat', 'arm_fwd', 'arm_swing_b', dy=3, hip_dy=-1,
                           scarf='scarf_a', legs_dx=(-2, 2)))
    s.anim('hero_pound', ['hero_pound_%d' % i for i in range(4)], 12, loop=False)

    hurt = pose('leg_fwd', 'leg_stand', 'arm_flail', 'arm_flail', head='head_ouch', dx=-1, head_dx=-1,
                scarf='scarf_c')
    f('hero_hurt_0', hurt)
    f('hero_hurt_1', flash(hurt, 'w'))
    f('hero_hurt_red', flash(hurt, 'r'))
    s.anim('hero_hurt', ['hero_hurt_0', 'hero_hurt_1'], 12)

    f('hero_dead_0', pose('leg_fwd', 'leg_back', 'arm_flail', 'arm_upper', head='head_ouch', dx=-2, head_dx=-2,
                          dy=-2, scarf='scarf_c'))
    tilt = pose('leg_stand', 'leg_stand', 'arm_up', 'arm_up', head='head_ouch', scarf='scarf_a')
    lying = lie_down(tilt)
    f('hero_dead_1', lying.shifted(0, -3))
    f('hero_dead_2', lying)
    s.anim('hero_dead', ['hero_dead_0', 'hero_dead_1', 'hero_dead_2'], 6, loop=False)

    for i in range(2):
        f('hero_shoot_%d' % i, pose('leg_fwd', 'leg_back', 'arm_bent', 'arm_bent', dx=-i, scarf='scarf_b',
                                    item=('flamer', 2 + i, 5), legs_dx=(i, 0)))
    s.anim('hero_shoot', ['hero_shoot_0', 'hero_shoot_1'], 12)

    # sitting (on a chair or a ledge): thighs level, shins down
    for i, (hd, br) in enumerate([('head', 0), ('head_blink', 1)]):
        f('hero_sit_%d' % i, pose('leg_up_fwd', 'leg_up_fwd', 'arm_bent', 'arm_down', head=hd, dy=2,
                                  head_dy=br, arm_dy=br, scarf='scarf_a', legs_dx=(-1, 0)))
    s.anim('hero_sit', ['hero_sit_0', 'hero_sit_1'], 2)

    for i, hd in enumerate(['head_talk', 'head']):
        f('hero_talk_%d' % i, pose(head=hd, scarf='scarf_a'))
    s.anim('hero_talk', ['hero_talk_0', 'hero_talk_1'], 8)
    return s

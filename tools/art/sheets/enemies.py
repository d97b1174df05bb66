"""Bug, zombie, drone and bomb.  Facing right; pivot bottom-centre except the
drone (centre), which hovers."""
import os

import pix
from sheets import hero

P = pix.load_parts(os.path.join(pix.HERE, 'enemies.txt'))
HP = hero.P
CENTRE = (0.5, 0.5)

# Zombie legs reuse the hero's leg drawings in rotten colours.
ZLEG = {'u': 'p', 't': 'm', 'U': 'P', 'R': 'K', 'r': 'G'}
ZDARK = {'G': 'K', 'g': 'G', 'l': 'n', 'n': 'N', 'P': 'K', 'p': 'P', 'K': 'K'}


def flash(c):
    return c.recolored({'k': 'k', '*': 'w'})


def bug(step):
    """step 0..3: legs alternate, shell bobs on the lifted pairs."""
    c = pix.Canvas(21, 12)
    bob = 1 if step in (1, 3) else 0
    c.put(P['bug_shell'], 3, 1 + bob)
    c.put(P['bug_head'], 14, 3 + bob)
    c.set(18, 2 + bob, 'k')    # antenna
    c.set(19, 1 + bob, 'k')
    # legs: three on the near side in a tripod gait, drawn over the shell rim
    for i, lx in enumerate((5, 9, 13)):
        phase = (step + i) % 4
        foot = lx + (-1, 0, 1, 0)[phase]
        lift = 1 if phase == 1 else 0
        c.line(lx, 7 + bob, foot, 11 - lift, 'k')
        c.set(foot + 1, 11 - lift, 'k')
    return c


def zombie(front_leg='leg_stand', back_leg='leg_stand', arms='fwd', dy=0, head='zombie_head', arm_dy=0,
           legs_dx=(0, 0), head_dx=0):
    c = pix.Canvas(32, 33)
    top = 16 + dy
    hip = 26 + dy
    if arms == 'fwd':
        c.put(P['zombie_arm_fwd'], 13, top + 2 + arm_dy, recolor=ZDARK)
    else:
        c.put(P['zombie_arm_down'], 11, top + 1, recolor=ZDARK)
    for leg, hx, ldx, dark in ((back_leg, 13, legs_dx[0], True), (front_leg, 16, legs_dx[1], False)):
        lx, ly = hero.HIP[leg]
        rc = dict(ZLEG)
        if dark:
            rc = {k: ZDARK.get(v, v) for k, v in ZLEG.items()}
        c.put(HP[leg], hx + ldx - lx, hip - ly, recolor=rc)
    c.put(P['zombie_torso'], 11, top)
    c.put(P[head], 12 + head_dx, top - 10)
    if arms == 'fwd':
        c.put(P['zombie_arm_fwd'], 15, top + 3 - arm_dy)
    else:
        c.put(P['zombie_arm_down'], 15, top + 1)
    return c


def lie(c):
    return hero.lie_down(c)


def drone(frame):
    c = pix.Canvas(20, 18)
    body_y = 6 + (1 if frame in (1, 2) else 0) - 1
    c.put(P['drone_mast'], 8, body_y - 3)
    # rotor blade seen edge-on: its width swings as it turns
    half = (8, 5, 1, 5)[frame]
    blade = pix.Canvas(2 * half + 2, 1, 'g')
    blade.set(0, 0, 'G')
    blade.set(blade.w - 1, 0, 'G')
    c.put(P['drone_body'], 4, body_y)
    c.put(blade, 9 - half, body_y - 4)
    c.set(9, body_y - 4, 'K')
    c.set(10, body_y - 4, 'K')
    return c


def build():
    s = pix.Sheet('enemies', pivot=(0.5, 0.0))
    f = s.frame
    for i in range(4):
        f('bug_walk_%d' % i, bug(i))
    s.anim('bug_walk', ['bug_walk_%d' % i for i in range(4)], 10)
    f('bug_hurt', flash(bug(0)))

    stand = zombie()
    f('zombie_sleep_0', lie(zombie(arms='down', head='zombie_head_sleep')))
    f('zombie_sleep_1', lie(zombie(arms='down', head='zombie_head_sleep', dy=-1, arm_dy=0)))
    s.anim('zombie_sleep', ['zombie_sleep_0', 'zombie_sleep_1'], 2)
    f('zombie_wake_0', zombie('leg_squat', 'leg_squat', arms='down', dy=5, legs_dx=(-1, 1), head_dx=1))
    f('zombie_wake_1', zombie('leg_stand', 'leg_fwd', arms='fwd', dy=2, arm_dy=2, head_dx=1))
    s.anim('zombie_wake', ['zombie_wake_0', 'zombie_wake_1'], 4, loop=False)
    walk = [('leg_fwd', 'leg_back', 0, 0), ('leg_stand', 'leg_up_back', 1, 1), ('leg_back', 'leg_stand', 0, 1),
            ('leg_back', 'leg_fwd', 0, 0), ('leg_up_back', 'leg_stand', 1, -1), ('leg_stand', 'leg_back', 0, -1)]
    for i, (fl, bl, dy, ad) in enumerate(walk):
        f('zombie_walk_%d' % i, zombie(fl, bl, dy=dy, arm_dy=ad))
    s.anim('zombie_walk', ['zombie_walk_%d' % i for i in range(6)], 7)
    f('zombie_hurt', flash(zombie('leg_fwd', 'leg_stand', dy=0, head_dx=-1)))
    f('zombie_idle', stand)

    for i in range(4):
        f('drone_fly_%d' % i, drone(i), pivot=CENTRE)
    s.anim('drone_fly', ['drone_fly_%d' % i for i in range(4)], 16)
    f('drone_hurt', flash(drone(0)), pivot=CENTRE)

    b = P['bomb'].outlined(pad=True)
    f('bomb_0', b, pivot=CENTRE)
    lit = P['bomb'].recolored({'g': 'm', 'K': 'R'})
    lit.set(5, 0, 'Y')
    f('bomb_1', lit.outlined(pad=True), pivot=CENTRE)
    s.anim('bomb_blink', ['bomb_0', 'bomb_1'], 6)
    return s
